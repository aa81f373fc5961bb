#pragma once

// The built-in warehouse label models: 01 (85 × 45 mm), 02 (75 × 45 mm) and 03 (80 × 65 mm),
// one page per label with the Code 128 of its code; and the users' layouts of labels whose
// settlement is their caller's (the classification's new labels). The receiving's first print
// and the classification window both draw through these.

#include "framework/report/page_model.h"
#include "stock/classification_labels.h"
#include "stock/classification_types.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

// One page per label: model 01, 02 or 03 as `forma` says (Personalizada draws model 02's
// size). `descricao` is the product's.
report::Document EtiquetasFixas(stock::FormaImpressaoEtiqueta forma,
                                const QList<stock::EtiquetaClassificacao> &etiquetas,
                                const QString &descricao);

// The labels named, one page each, by the users' layout of their product for the kind (or the
// company's default layout). Throws tarvo::Error with the text to show when a layout is
// missing or cannot be read.
report::Document EtiquetasPersonalizadas(db::Database &db, int empresa, const QStringList &codigos,
                                         const QString &tipo);

// The current user's printer for the kind: the storage-unit and GS1-128 printer for "UA", the
// label printer otherwise; empty for the default printer.
QString ImpressoraEtiquetasCodeBar(db::Database &db, const QString &tipo);

} // namespace tarvo::barcode
