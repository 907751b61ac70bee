#pragma once
// The about box: one picture with the product's name and version, the copyright and rights texts
// and the maker's web address, which opens in the browser when clicked. A click elsewhere closes it.

#include "platform/Geometry.h"

#include <QDialog>
#include <QWidget>

class TAboutBitmap : public QWidget {
  Q_OBJECT
public:
  static constexpr int kControlId = 22006;
  explicit TAboutBitmap(QWidget* parent);

  void SetVersion(const QString& name, const QString& version);
  void SetCopyright(const QString& text) { sCopyright = text; }
  void SetARR(const QString& text) { sRights = text; }
  TRect GetURLRect() const { return urlRect; }
  TRect GetOEMRect() const { return oemRect; }

signals:
  void linkClicked();
  void clicked();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  QString sName, sVersion, sCopyright, sRights;
  TRect urlRect;
  TRect oemRect;
};

class voraAboutDlg : public QDialog {
  Q_OBJECT
public:
  static constexpr int kHelpTopic = 22000;
  // The maker's web address, opened as "https://" + it.
  static constexpr const char* kWebAddress = "www.quendal.example";

  // localSystemFolder holds distrib.ini; the texts are the language module's 9150 and 7841.
  voraAboutDlg(QWidget* owner, const QString& localSystemFolder);
  TAboutBitmap* Bitmap() const { return pBitmap; }

private:
  TAboutBitmap* pBitmap;
};
