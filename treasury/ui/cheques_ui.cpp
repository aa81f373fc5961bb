#include "treasury/ui/cheques_ui.h"

#include "framework/core/dates.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QTableWidget>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

QString semMascara(const QLineEdit *edit)
{
    QString t = edit->text();
    t.remove(u'/');
    t.remove(u'_');
    return t.trimmed();
}

} // namespace

bool DataEmBranco(const QLineEdit *edit)
{
    return semMascara(edit).isEmpty();
}

std::optional<QDate> DataDoEdit(const QLineEdit *edit)
{
    if (DataEmBranco(edit))
        return std::nullopt;
    auto d = lerDataBR(edit->text().trimmed());
    if (!d || !d->isValid())
        return std::nullopt;
    return d;
}

bool ConsisteDataCheque(QLineEdit *ini, QLineEdit *fim, bool exigeAmbas)
{
    const bool bi = DataEmBranco(ini), bf = DataEmBranco(fim);
    if (bi && bf && !exigeAmbas)
        return true;
    if (bi) {
        MensagemSistema(u"Informe a data inicial"_s, u"I"_s);
        ini->setFocus();
        return false;
    }
    if (bf) {
        MensagemSistema(u"Informe a data final"_s, u"I"_s);
        fim->setFocus();
        return false;
    }
    for (QLineEdit *e : {ini, fim})
        if (!DataDoEdit(e)) {
            MensagemSistema(u"A data "_s + e->text() + u" é inválida."_s, u"I"_s);
            e->setFocus();
            return false;
        }
    if (*DataDoEdit(ini) > *DataDoEdit(fim)) {
        MensagemSistema(u"A data inicial é maior que a data final"_s, u"I"_s);
        ini->setFocus();
        return false;
    }
    return true;
}

void RealcaTituloGrade(QTableWidget *grade, int coluna)
{
    const QColor texto = grade->palette().color(QPalette::WindowText);
    for (int c = 0; c < grade->columnCount(); ++c)
        if (QTableWidgetItem *h = grade->horizontalHeaderItem(c))
            h->setForeground(c == coluna ? QColor(Qt::red) : texto);
}

void PreparaGradeCheques(QTableWidget *grade, const QStringList &titulos)
{
    grade->setColumnCount(int(titulos.size()));
    for (int c = 0; c < titulos.size(); ++c)
        grade->setHorizontalHeaderItem(c, new QTableWidgetItem(titulos[c]));
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setStretchLastSection(true);
    QObject::connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, grade,
                     [grade](int c) {
                         grade->sortItems(c);
                         RealcaTituloGrade(grade, c);
                     });
}

QString ValorCheque(double valor)
{
    return formatFloat(u"#,##0.00"_s, valor);
}

} // namespace tarvo::treasury
