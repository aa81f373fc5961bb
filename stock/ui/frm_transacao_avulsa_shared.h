#pragma once

// Shared by the stand-alone stock transaction window's builder and its handlers: the grids'
// column titles.

#include "framework/db/dataset.h"
#include "framework/ui/tarvo_application.h"

#include <QString>
#include <QStringList>

namespace tarvo::stock::transacao_avulsa {

inline QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// Runs a handler started by the user: a silent abort says nothing, anything else reaches the
// application's handler (an exception must not cross Qt's event dispatch).
using ui::guarded;

struct Coluna {
    const char *field;
    const char *label;
};

inline void rotulaColunas(db::Dataset &dataset, const Coluna *begin, const Coluna *end,
                          const QStringList &hidden = {})
{
    for (int i = 0; i < dataset.FieldCount(); ++i)
        dataset.Fields(i).SetVisible(false);
    for (const Coluna *c = begin; c != end; ++c) {
        if (db::Field *field = dataset.FindField(QString::fromLatin1(c->field))) {
            field->SetDisplayLabel(u8(c->label));
            field->SetVisible(!hidden.contains(field->FieldName()));
        }
    }
}

} // namespace tarvo::stock::transacao_avulsa
