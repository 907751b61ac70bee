#pragma once
// The about box: one picture with the product's name and version, the copyright and rights texts
// and the maker's web address, which opens in the browser when clicked. A click elsewhere closes it.
// With OEM branding the reseller's logo, title and web address take the maker's place, and the
// reseller's add-on runs after the delay or on a click on the logo.

#include "core/AboutBranding.h"
#include "platform/Geometry.h"

#include <QDialog>
#include <QTimer>
#include <QWidget>

class TDC;

class TAboutBitmap : public QWidget {
  Q_OBJECT
public:
  static constexpr int kControlId = 22006;
  TAboutBitmap(QWidget* parent, const AboutBranding& branding);

  void SetVersion(const QString& name, const QString& version);
  void SetCopyright(const QString& text) { sCopyright = text; }
  void SetARR(const QString& text) { sRights = text; }
  TRect GetURLRect() const { return urlRect; }
  TRect GetOEMRect() const { return oemRect; }

signals:
  void linkClicked();
  void oemClicked();
  void clicked();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  void PaintOEM(TDC& dc);

  AboutBranding branding;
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
  voraAboutDlg(QWidget* owner, const QString& localSystemFolder,
               const AboutBranding& branding = AboutBranding::FromPreferences());
  TAboutBitmap* Bitmap() const { return pBitmap; }
  // Runs the reseller's add-on once the delay of the branding is over; inactive without one.
  const QTimer& AddOnTimer() const { return addOnTimer; }

private:
  void RunAddOn(bool bWithProduct);

  TAboutBitmap* pBitmap;
  QTimer addOnTimer;
};
