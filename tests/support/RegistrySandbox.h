#pragma once
// A test fixture that gives the registry's two roots fresh folders of their own for every test.

#include "platform/Registry.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include <gtest/gtest.h>

class RegistrySandbox : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(sandbox.isValid());
    setenv("TANDREL_USER_CONFIG_DIR", QFile::encodeName(sandbox.filePath("user")).constData(), 1);
    setenv("TANDREL_MACHINE_CONFIG_DIR", QFile::encodeName(sandbox.filePath("machine")).constData(), 1);
  }
  void TearDown() override {
    unsetenv("TANDREL_USER_CONFIG_DIR");
    unsetenv("TANDREL_MACHINE_CONFIG_DIR");
  }
  // The key, created when missing.
  static RegistryKey key(RegistryRoot root, const QString& path) {
    return *RegistryKey::open(root, path, RegistryKey::Access::ReadWrite, true);
  }

  QTemporaryDir sandbox;
};
