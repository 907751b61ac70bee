/*
 * Builds IText over a paragraph, then renames the interface IParagraph.
 */
#include "automation/IParagraph.h"

#include "text/TParagraph.h"

IParagraph::IParagraph(TParagraph& paragraph) : IText(paragraph) { SetInterfaceInfo(QStringLiteral("IParagraph")); }
