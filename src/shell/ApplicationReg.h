#pragma once
// What the program registers with the desktop: the application's list and one list per document
// template (labels, stocks, text labels, in the order the document manager makes the templates).
// The registrar writes them as a desktop entry and a MIME package; RegisterInfo adds the icons.

#include <QString>

#include <array>

// The application: its name, description, the command line an automation start gets, and its usage
// ("2": several clients share one running program; "1": one client per program).
struct TApplicationReg {
  QString progid = QStringLiteral("Corvane5.Application");
  QString clsid = QStringLiteral("{5A1C7E40-3B8D-4F2A-9C61-7D0E2B4F8A13}");
  QString appname = QStringLiteral("Corvane5");
  QString description = QStringLiteral("Corvane");
  QString cmdline = QStringLiteral("/Automation");
  QString usage = QStringLiteral("2");
  // The well-known name the program serves automation under on the session bus.
  QString busName = QStringLiteral("com.quendal.Corvane5");
};

// The application's list; the start-up sets its usage to "1" for a single-use installation.
extern TApplicationReg ApplicationReg;

// One document type.
struct TDocumentReg {
  const char* progid;
  const char* description;
  const char* extension;
  const char* docfilter;
  unsigned docflags;
  const char* menuname;
  // The MIME type the desktop knows the files by.
  const char* mimeType;
};

// The bit of the flag word of a template that registers its extension with the desktop.
inline constexpr unsigned kRegisterExtensionFlag = 0x00200000;

inline constexpr std::array<TDocumentReg, 3> DocumentRegs{{
    {"corvane.Document.1", "Corvane", "lbl", "*.lbl", 0x4C200002, "voraView", "application/x-corvane-label" },
    {"corvane.Stock.1", "Corvane Stock", "stk", "*.stk", 0x4E000002, "stockView", "application/x-corvane-stock" },
    {"corvane.Document.2", "Corvane (text)", "lbt", "*.lbt", 0x4E200002, "voraView",
     "application/x-corvane-text-label" },
}};

