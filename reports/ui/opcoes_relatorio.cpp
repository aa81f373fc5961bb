/*
 * Lays out radio buttons in a grid and exposes the checked one as a position, which callers read,
 * set or receive by signal. A button's index in opcoes_ is that position.
 */
#include "reports/ui/opcoes_relatorio.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QRadioButton>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

TOpcoesRelatorio::TOpcoesRelatorio(const QString &nome, const QString &titulo,
                                   const QStringList &opcoes, int colunas, QWidget *parent)
    : QGroupBox(titulo, parent)
{
    setObjectName(nome);
    auto *grade = new QGridLayout(this);
    grade->setContentsMargins(6, 2, 6, 2);
    grade->setVerticalSpacing(0);
    // Rounds up, and the grid fills column by column: 5 options in 2 columns give 3 rows, so
    // option 3 goes to row 0, column 1. colunas must not be 0.
    const int linhas = (int(opcoes.size()) + colunas - 1) / colunas;
    for (int i = 0; i < opcoes.size(); ++i) {
        auto *r = new QRadioButton(opcoes.at(i), this);
        r->setObjectName(nome + u"_"_s + QString::number(i));
        grade->addWidget(r, i % linhas, i / linhas);
        opcoes_ << r;
        connect(r, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                Q_EMIT escolhida(i);
        });
    }
    // This emits escolhida(0) before a caller can connect, so the initial choice has to be read
    // through ItemIndex().
    if (!opcoes_.isEmpty())
        opcoes_.front()->setChecked(true);
}

int TOpcoesRelatorio::ItemIndex() const
{
    for (int i = 0; i < opcoes_.size(); ++i)
        if (opcoes_.at(i)->isChecked())
            return i;
    return -1;
}

void TOpcoesRelatorio::setItemIndex(int indice)
{
    // value() gives null for an index outside the list, so such a call leaves the choice
    // unchanged.
    if (QRadioButton *r = opcoes_.value(indice))
        r->setChecked(true);
}

void TOpcoesRelatorio::mousePressEvent(QMouseEvent *event)
{
    QGroupBox::mousePressEvent(event);
    Q_EMIT clicada();
}

} // namespace tarvo::reports
