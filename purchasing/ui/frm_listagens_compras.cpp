/*
 * Builds two small print windows and turns their input into a report document for the current
 * company. In both, the button runs BitBtn1Click(true) inside ui::guarded, which shows the
 * preview; a caller that passes false gets the same document back without a preview window. The
 * dated window returns no document until both dates parse, whereas the open orders window has
 * nothing to check and returns one directly.
 */
#include "purchasing/ui/frm_listagens_compras.h"

#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "purchasing/listagens_compras.h"
#include "purchasing/pedido_compra_regras.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

QLineEdit *editData(QWidget *pai, const QString &nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    // In a Qt mask the part after the semicolon is the blank character, so empty positions show as
    // "_". text() drops the blanks but keeps the slashes: an untouched box yields "//", not an
    // empty string.
    e->setInputMask(u"99/99/99;_"_s);
    e->setMaximumWidth(90);
    return e;
}

QPushButton *botaoImprimir(QWidget *pai)
{
    auto *b = new QPushButton(u"&Imprimir"_s, pai);
    b->setObjectName(u"BitBtn1"_s);
    return b;
}

} // namespace

TR_sit_cot::TR_sit_cot(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"TR_sit_cot"_s);
    setWindowTitle(u"Situação das cotações"_s);
    // Closing destroys the window, so it has to be created with new and its pointer must not be
    // used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    edtDe = editData(this, u"edtDe"_s);
    edtAte = editData(this, u"edtAte"_s);
    BitBtn1 = botaoImprimir(this);
    auto *form = new QFormLayout;
    form->addRow(u"De"_s, edtDe);
    form->addRow(u"até"_s, edtAte);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { BitBtn1Click(true); }); });
}

void TR_sit_cot::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

std::optional<report::Document> TR_sit_cot::BitBtn1Click(bool preview)
{
    const QDate de = DataDigitada(edtDe->text());
    const QDate ate = DataDigitada(edtAte->text());
    // With both dates bad the focus goes to "De", since "até" is picked only when "De" is already
    // valid.
    if (!de.isValid() || !ate.isValid()) {
        MensagemSistema(u"Informe um período válido!"_s, u"I"_s);
        (de.isValid() ? edtAte : edtDe)->setFocus();
        return std::nullopt;
    }
    report::Document d = ImprimeSituacaoCotacoes(db_, db::currentCompany(), de, ate);
    if (preview)
        report::ShowPreview(d, windowTitle(), this);
    return d;
}

TR_pedaberto::TR_pedaberto(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"TR_pedaberto"_s);
    setWindowTitle(u"Pedido em aberto"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    ckbItens = new QCheckBox(u"Imprime itens"_s, this);
    ckbItens->setObjectName(u"ckbItens"_s);
    BitBtn1 = botaoImprimir(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ckbItens);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { BitBtn1Click(true); }); });
}

report::Document TR_pedaberto::BitBtn1Click(bool preview)
{
    report::Document d =
        ImprimePedidosEmAberto(db_, db::currentCompany(), ckbItens->isChecked());
    if (preview)
        report::ShowPreview(d, windowTitle(), this);
    return d;
}

} // namespace tarvo::purchasing
