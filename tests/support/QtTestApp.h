// The one QApplication of a test program, offscreen also when the test is started by hand.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <memory>

class QApplication;

class QtTestApp : public ::testing::Environment {
 public:
  // The program name the application is given.
  explicit QtTestApp(const char* name);
  ~QtTestApp() override;

  void SetUp() override;
  void TearDown() override;

 private:
  QByteArray m_name;
  std::unique_ptr<QApplication> m_app;
};
