#pragma once
// A stock database of the test's own: the program's temporary folder points into a fresh folder,
// where the stock manager starts on an empty database. Stocks are saved into it as the stock manager
// saves them; the roll stock and the small picture are what the label set-up tests put there.

#include "core/StockManagerProxy.h"
#include "outside/servers/ServerFiles.h"
#include "outside/servers/StockManagerServer.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class StockDatabaseSandbox {
public:
  // A roll stock in millimetres on the printer's first paper (code 257): 100 x 80 mm page, one
  // 60 x 40 mm label.
  static QString ThermalRoll() {
    return QStringLiteral(
        "StockFlags=0\r\nPaperFormat=257\r\nPaperSizeX=10000\r\nPaperSizeY=8000\r\nUnitType=3\r\nSheets=1\r\n"
        "UPaperSizeX=100\r\nUPaperSizeY=80\r\nLabelSizeX=6000\r\nLabelSizeY=4000\r\nULabelSizeX=60\r\n"
        "ULabelSizeY=40\r\nWEBX=1\r\nWEBY=1\r\nOrientation=1\r\nDescription=Thermal roll\r\n");
  }
  // A 12 x 8 red picture as a BMP file's bytes.
  static QByteArray RedPicture() {
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bmp;
  }

protected:
  void enterStockSandbox() {
    ASSERT_TRUE(temp.isValid());
    savedTemp = qgetenv("TANDREL_TEMP_DIR");
    qputenv("TANDREL_TEMP_DIR", QFile::encodeName(temp.path()));
    // A manager bound by an earlier test would keep the removed file open.
    ReleaseStockManager();
    QFile::remove(ServerFiles::StockDatabasePath());
  }
  void leaveStockSandbox() {
    ReleaseStockManager();
    qputenv("TANDREL_TEMP_DIR", savedTemp);
  }
  static void saveStock(const QString& type, const QString& name, const QString& data, const QByteArray& picture = {},
                        const QByteArray& devMode = {}) {
    StockManagerServer server;
    ASSERT_TRUE(server.Open());
    ASSERT_TRUE(server.SaveStock({type, name, data, 10, 0, devMode, picture}));
  }
  // The test's temporary folder.
  QString tempPath() const { return temp.path(); }

private:
  QTemporaryDir temp;
  QByteArray savedTemp;
};
