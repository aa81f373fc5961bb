/*
 * Adds a fourth option to a search form, and builds and runs the search query of a register.
 */
#include "treasury/ui/registros_resultado_ui.h"

#include "framework/db/dataset.h"
#include "framework/db/like_pattern.h"
#include "framework/ui/frm_temp_manut.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

// The button is a child of pnlPesquisa, so Qt makes it exclusive with the other radio buttons of
// that panel. It goes right after rdbOpc3 when the panel's layout is horizontal.
QRadioButton *AcrescentaOpcao4(ui::TfrmTempManut &form, const QString &texto)
{
    auto *opcao = new QRadioButton(texto, form.pnlPesquisa);
    opcao->setObjectName(u"rdbOpc4"_s);
    if (auto *linha = qobject_cast<QHBoxLayout *>(form.pnlPesquisa->layout()))
        linha->insertWidget(linha->indexOf(form.rdbOpc3) + 1, opcao);
    form.edtTxtPesquisa->setMinimumWidth(160);
    return opcao;
}

void AbrePesquisaRegistro(db::Dataset &dataset, int company, const PesquisaRegistro &p)
{
    QString sql = p.select;
    QVariantList params{company};
    const QString texto = p.texto.trimmed();
    if (!p.todos) {
        if (p.semelhanca) {
            // The cast lets LIKE search a number column as text, so "12" also finds 3120.
            sql += (p.numero ? u" AND CAST(%1 AS VARCHAR(20))"_s : u" AND %1"_s).arg(p.coluna) +
                   db::likeOperator();
            params << db::likeContains(texto);
        } else if (p.numero) {
            bool ok = false;
            const int valor = texto.toInt(&ok);
            sql += ok ? u" AND %1 = ?"_s.arg(p.coluna) : u" AND 1 = 0"_s;
            if (ok)
                params << valor;
        } else {
            sql += u" AND %1 = ?"_s.arg(p.coluna);
            params << texto;
        }
        sql += u" ORDER BY "_s + p.coluna;
    }
    dataset.Close();
    dataset.setSql(sql);
    dataset.setParams(params);
    dataset.Open();
}

} // namespace tarvo::treasury
