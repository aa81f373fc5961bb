#pragma once

// The DANFE of a received NF-e from its XML (nfeProc): the document's values laid
// out as the rows the DANFE designs read (one per item, the header repeated on each), printed
// with the portrait design. Used where the note is not ours and has no rows in the database.

#include "nfe/danfe_designs.h"

#include <QByteArray>

#include <functional>
#include <vector>

namespace tarvo::nfe {

struct DanfeDocumentoXml {
    std::vector<report::Row> linhas;
    DanfePreparo preparo;
};

// Throws tarvo::Error when the text is not an NF-e or has no items.
DanfeDocumentoXml linhasDanfeXml(const QByteArray &xml);

// The laid-out DANFE of the document (design 1).
report::Document imprimeDanfeXml(const QByteArray &xml);

// Where the installed NF-e component shows such a DANFE: the window that asks for it puts its
// preview here while it is open.
using VisualizadorDanfe = std::function<void(const report::Document &danfe, const QString &titulo)>;
void instalaVisualizadorDanfe(VisualizadorDanfe visualizador);
VisualizadorDanfe visualizadorDanfe();

} // namespace tarvo::nfe
