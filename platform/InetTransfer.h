// The Internet transfer control: one HTTP(S) GET at a time on Qt Network, with the control's
// transfer states, response headers and the body read in chunks. HTTPS certificates are always
// checked; redirects are few and never lead from https to http; a transfer that gets no byte for
// RequestTimeout + 1 seconds is cancelled, and so is one whose body passes its bound or that
// runs longer than that bound needs at the slowest rate still taken for a working link.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

class InetTransfer : public QObject {
  Q_OBJECT

 public:
  // The control's states.
  enum State : int {
    icNone = 0,
    icResolvingHost = 1,
    icHostResolved = 2,
    icConnecting = 3,
    icConnected = 4,
    icRequesting = 5,
    icRequestSent = 6,
    icReceivingResponse = 7,
    icResponseReceived = 8,
    icDisconnecting = 9,
    icDisconnected = 10,
    icError = 11,
    icResponseCompleted = 12,
  };

  explicit InetTransfer(QObject* parent = nullptr);
  ~InetTransfer() override;

  // Seconds; a transfer is cancelled after RequestTimeout + 1 seconds without a byte.
  int RequestTimeout = 60;

  // Starts a GET of the address; a running transfer is cancelled first. The body may hold at
  // most `maxBody` bytes, and the whole transfer may take RequestTimeout + 1 seconds plus the
  // time `maxBody` needs at kMinBytesPerSecond.
  void Execute(const QString& url, qint64 maxBody);
  // True until the response headers are in, or the transfer ended.
  bool StillExecuting() const;
  void Cancel();
  // Up to `size` bytes of the body, waiting (with events let through) while none has arrived;
  // empty at the body's end, after a failure, a cancel or a stop.
  QByteArray GetChunk(qint64 size);
  // A response header by name, letter case ignored; "" when absent.
  QString GetHeader(const QString& name) const;
  // The HTTP status of the reply, 0 when none came.
  int statusCode() const { return m_status; }
  // True once the whole body has arrived without a failure.
  bool completed() const { return m_finished && m_failure.isEmpty(); }
  // The description of the failure, "" when none.
  QString failure() const { return m_failure; }
  // True when the last transfer was cancelled for getting no byte in time, or for running past
  // its time.
  bool timedOut() const { return m_timedOut; }
  // True when the last transfer was cancelled because its body passed its bound.
  bool tooLong() const { return m_tooLong; }
  // Body bytes handed out by GetChunk in this transfer.
  qint64 bodyRead() const { return m_bodyRead; }
  // Lets events through until StillExecuting() is false or a stop is asked for, cancelling
  // after the idle time-out.
  void waitForResponse();
  // Asked while the control waits (for the response or for body bytes): true ends the wait.
  void setStopCheck(std::function<bool()> stop) { m_stop = std::move(stop); }

  // 8 KB/s, 64 kbit/s: the slowest mobile link still in use. A reply slower than that on
  // average is taken for a server that keeps the window waiting.
  static constexpr qint64 kMinBytesPerSecond = 8 * 1024;
  // Bytes Qt keeps of a reply that has not been read yet; past them it stops reading the socket.
  static constexpr qint64 kReadBufferBytes = 64 * 1024;

  // Milliseconds in place of RequestTimeout + 1 seconds, so tests need not wait that long.
  static void setIdleTimeoutForTesting(int ms);
  // Milliseconds in place of the whole transfer's time bound (0: the computed one).
  static void setTransferTimeForTesting(int ms);

 signals:
  void StateChanged(int State);

 private:
  void setState(int state);
  void pump();
  void onMetaData();
  void onFinished();
  qint64 idleLimitMs() const;
  bool idleTooLong() const;
  // Past the idle time or the whole transfer's time: cancels the transfer as timed out.
  bool checkTime();

  std::unique_ptr<QNetworkAccessManager> m_net;
  QPointer<QNetworkReply> m_reply;
  QElapsedTimer m_idle;
  QElapsedTimer m_started;
  qint64 m_timeLimitMs = 0;
  qint64 m_maxBody = 0;
  qint64 m_bodyRead = 0;
  bool m_tooLong = false;
  int m_state = icNone;
  int m_status = 0;
  bool m_headers = false;
  bool m_finished = true;
  bool m_timedOut = false;
  QString m_failure;
  std::function<bool()> m_stop;
};
