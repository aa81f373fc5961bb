/*
 * Loads an invoice's bill into fatura_ and lets the user edit it there before anything is saved.
 * mostra redraws the grid from fatura_, so grid row r stands for parcelas()[r]. editaLinha opens
 * one row in Panel1 and keeps its index in editando_; while that is 0 or more, adding, changing
 * and removing do nothing, so the index keeps pointing at the same instalment. btnConfirmaClick
 * checks the panel and stores it in fatura_, and btnOkClick finishes an open edit before handing
 * the bill to fatura_.confirma.
 */
#include "invoicing/ui/tf_fatura.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "invoicing/nota_por_numero.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

TF_fatura::TF_fatura(db::Database &db, int empresa, int CodDivFatura, int CodLancFatura,
                     QWidget *parent)
    : QDialog(parent), db_(db),
      fatura_(FaturaNota::carrega(db, empresa, CodDivFatura, CodLancFatura))
{
    setObjectName(u"F_fatura"_s);
    setWindowTitle(u":: Fatura :: "_s);
    DBGrid1 = new QTableWidget(0, 5, this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setHorizontalHeaderLabels({u"Parcela"_s, u"Valor"_s, u"Vencto"_s, u"Desconto"_s,
                                        u"Desconto Instrução Caixa"_s});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The total is read from the saved invoice, not summed from the rows, so it stays put while
    // instalments change. A null VR_NF reads as 0.
    const double vrNf = db.scalar(u"SELECT VR_NF FROM NF_LANC WHERE "_s +
                                      CondicaoNotaPorChave(db),
                                  {empresa, CodDivFatura, CodLancFatura})
                            .toDouble();
    lblValorTotal = new QLabel(u"Valor total: "_s + formatFloat(u"0.00"_s, vrNf), this);
    lblValorTotal->setObjectName(u"lblValorTotal"_s);
    btnIncluir = new QPushButton(u"&Incluir"_s, this);
    btnAlterar = new QPushButton(u"&Alterar"_s, this);
    btnExcluir = new QPushButton(u"&Excluir"_s, this);
    btnOk = new QPushButton(u"&Ok"_s, this);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(u"Panel1"_s);
    dbeVrParc = new QLineEdit(Panel1);
    dbeVrParc->setObjectName(u"dbeVrParc"_s);
    dbeDtVencto = new QDateEdit(Panel1);
    dbeDtVencto->setObjectName(u"dbeDtVencto"_s);
    dbeDtVencto->setCalendarPopup(true);
    dbeVrDesc = new QLineEdit(Panel1);
    dbeVrDesc->setObjectName(u"dbeVrDesc"_s);
    btnConfirma = new QPushButton(u"Confirmar"_s, Panel1);
    auto *painel = new QFormLayout(Panel1);
    painel->addRow(u"Valor"_s, dbeVrParc);
    painel->addRow(u"Vencto"_s, dbeDtVencto);
    painel->addRow(u"Descto R$"_s, dbeVrDesc);
    painel->addRow(btnConfirma);
    // The panel is hidden whenever editando_ is -1; editaLinha shows it and btnConfirmaClick hides
    // it again.
    Panel1->hide();

    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btnIncluir, btnAlterar, btnExcluir, btnOk})
        botoes->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(lblValorTotal);
    layout->addWidget(Panel1);
    layout->addLayout(botoes);

    connect(btnIncluir, &QPushButton::clicked, this, &TF_fatura::btnIncluirClick);
    connect(btnAlterar, &QPushButton::clicked, this, &TF_fatura::btnAlterarClick);
    connect(btnExcluir, &QPushButton::clicked, this, &TF_fatura::btnExcluirClick);
    connect(btnConfirma, &QPushButton::clicked, this, &TF_fatura::btnConfirmaClick);
    connect(btnOk, &QPushButton::clicked, this, &TF_fatura::btnOkClick);
    mostra();
}

// Must run after a change to fatura_, since the cells hold only text copied from it. setItem
// passes each new item to the table, which deletes the one it replaces.
void TF_fatura::mostra()
{
    const std::vector<ParcelaFatura> &ps = fatura_.parcelas();
    DBGrid1->setRowCount(int(ps.size()));
    for (int r = 0; r < int(ps.size()); ++r) {
        const ParcelaFatura &p = ps[size_t(r)];
        // An instalment with no value gets an empty cell, which tells it apart from one of 0.00.
        const QStringList textos{
            QString::number(p.parcela), p.valor ? formatFloat(u"0.00"_s, *p.valor) : QString(),
            p.vencimento.toString(u"dd/MM/yyyy"_s), formatFloat(u"0.00"_s, p.desconto),
            formatFloat(u"0.00"_s, p.descontoCaixa)};
        for (int c = 0; c < textos.size(); ++c) {
            auto *cel = new QTableWidgetItem(textos[c]);
            // Column 2 is the due date and keeps the default alignment; the others are numbers.
            if (c != 2)
                cel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            DBGrid1->setItem(r, c, cel);
        }
    }
}

// Fills the panel from fatura_ rather than from the grid's text. indice is not checked here, so
// callers must pass a position that exists in parcelas().
void TF_fatura::editaLinha(int indice)
{
    editando_ = indice;
    const ParcelaFatura &p = fatura_.parcelas()[size_t(indice)];
    dbeVrParc->setText(p.valor ? formatFloat(u"0.00"_s, *p.valor) : QString());
    // A date field cannot be left blank, so a row without a due date starts at this machine's
    // current day, and confirming stores whatever date is shown.
    dbeDtVencto->setDate(p.vencimento.isValid() ? p.vencimento : QDate::currentDate());
    dbeVrDesc->setText(formatFloat(u"0.00"_s, p.desconto));
    Panel1->show();
    dbeVrParc->setFocus();
}

void TF_fatura::btnIncluirClick()
{
    if (editando_ >= 0)
        return;
    fatura_.inclui();
    mostra();
    // Counts on inclui adding at the end: with 2 instalments before, the size is now 3 and index 2
    // is opened.
    editaLinha(int(fatura_.parcelas().size()) - 1);
}

void TF_fatura::btnAlterarClick()
{
    const int r = DBGrid1->currentRow();
    if (editando_ >= 0 || r < 0)
        return;
    editaLinha(r);
}

// exclui takes the instalment's number, not its position, so the grid row is first looked up in
// parcelas().
void TF_fatura::btnExcluirClick()
{
    const int r = DBGrid1->currentRow();
    if (r < 0 || editando_ >= 0)
        return;
    // Removed in memory only: "&Ok" writes the whole bill or nothing.
    if (ConfirmacaoSistema(u"Excluir parcela ?"_s))
        fatura_.exclui(fatura_.parcelas()[size_t(r)].parcela);
    mostra();
    DBGrid1->setFocus();
}

void TF_fatura::btnConfirmaClick()
{
    if (editando_ < 0)
        return;
    // Edits a copy, so unreadable text or a refused value leaves fatura_ as it was. Those exits
    // also leave editando_ set and the panel open for correction.
    ParcelaFatura p = fatura_.parcelas()[size_t(editando_)];
    try {
        // Blank text means no value (nullopt), not 0.
        p.valor = dbeVrParc->text().trimmed().isEmpty()
                      ? std::nullopt
                      : std::optional<double>(TextoParaValor(dbeVrParc->text().trimmed()));
        if (!dbeVrDesc->text().trimmed().isEmpty())
            p.desconto = TextoParaValor(dbeVrDesc->text().trimmed());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    p.vencimento = dbeDtVencto->date();
    // Today is the server's day, as the invoice's own dates are.
    if (const std::optional<RecusaNf> r = ValidaParcelaFatura(p, db::DataServidor(db_).date())) {
        MensagemSistema(r->mensagem, QString(r->tipo));
        return;
    }
    fatura_.parcelas()[size_t(editando_)] = p;
    // Reset only once the row is stored, because btnOkClick takes -1 as the sign that the edit
    // went through.
    editando_ = -1;
    Panel1->hide();
    mostra();
    DBGrid1->setFocus();
}

void TF_fatura::btnOkClick()
{
    // Pressing Ok with the panel open confirms that row first. If editando_ is still set
    // afterwards, the row was refused and its message already shown, so the bill is not written.
    if (editando_ >= 0) {
        btnConfirmaClick();
        if (editando_ >= 0)
            return;
    }
    bool desconto = false;
    std::optional<RecusaNf> r;
    // confirma reports a refusal through r and a failure through Error; either way the dialog
    // stays open.
    try {
        r = fatura_.confirma(db_, &desconto);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    if (r) {
        MensagemSistema(r->mensagem, QString(r->tipo));
        return;
    }
    accept();
    if (desconto)
        MensagemSistema(u"O desconto informado não será utilizado na geração do Contas a Receber."
                        "\nApós a emissão da NF, proceder com o ajuste de valores no Título."
                        "\nAtente-se a emissão do boleto desta NF.\nNF emitida em caráter especial."_s,
                        u"I"_s);
}

} // namespace tarvo::invoicing
