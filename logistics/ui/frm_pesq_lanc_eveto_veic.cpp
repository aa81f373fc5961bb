/*
 * Searches vehicle event postings by code or by a range of days and returns the one picked. The
 * radio buttons decide which edits are enabled and which criterion btnPesquisarClick() checks and
 * passes on. The result stays in lista_, and the first cell of a grid row carries its index in
 * that list, because the user can reorder the rows by clicking a title. Escolhe() follows that
 * index back to the posting, stores it in escolhido_ and accepts the dialog.
 */
#include "logistics/ui/frm_pesq_lanc_eveto_veic.h"

#include "framework/core/dates.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

TfrmPesqLancEvetoVeic::TfrmPesqLancEvetoVeic(db::Database &db, int codFil, QWidget *parent)
    : QDialog(parent), db_(db), codFil_(codFil)
{
    setObjectName(u"frmPesqLancEvetoVeic"_s);
    setWindowTitle(u":: Pesquisar Lançamento Evento de Veículo ::"_s);
    auto *layout = new QVBoxLayout(this);
    auto *tipo = new QHBoxLayout;
    rdbCodigo = new QRadioButton(u"Código"_s, this);
    rdbCodigo->setObjectName(u"rdbCodigo"_s);
    rdbCodigo->setChecked(true);
    rdbData = new QRadioButton(u"Data"_s, this);
    rdbData->setObjectName(u"rdbData"_s);
    tipo->addWidget(rdbCodigo);
    tipo->addWidget(rdbData);
    tipo->addStretch();
    layout->addLayout(tipo);
    auto *form = new QFormLayout;
    edtCodigo = new QLineEdit(this);
    edtCodigo->setObjectName(u"edtCodigo"_s);
    form->addRow(u"Código"_s, edtCodigo);
    edtDataInicial = new QLineEdit(this);
    edtDataInicial->setObjectName(u"edtDataInicial"_s);
    edtDataInicial->setInputMask(u"99/99/99;_"_s);
    form->addRow(u"Data Inicial"_s, edtDataInicial);
    edtDataFinal = new QLineEdit(this);
    edtDataFinal->setObjectName(u"edtDataFinal"_s);
    edtDataFinal->setInputMask(u"99/99/99;_"_s);
    form->addRow(u"Data Final"_s, edtDataFinal);
    layout->addLayout(form);
    grdLancamentos = new QTableWidget(0, 4, this);
    grdLancamentos->setObjectName(u"grdLancamentos"_s);
    grdLancamentos->setHorizontalHeaderLabels(
        {u"Código"_s, u"Data/Hora"_s, u"Usuário"_s, u"Modelo"_s});
    grdLancamentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLancamentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLancamentos->horizontalHeader()->setStretchLastSection(true);
    // Sorted by the column whose title is clicked.
    connect(grdLancamentos->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { grdLancamentos->sortItems(coluna); });
    layout->addWidget(grdLancamentos);
    auto *botoes = new QHBoxLayout;
    btnPesquisar = new QPushButton(u"&Pesquisar"_s, this);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    botoes->addStretch();
    botoes->addWidget(btnPesquisar);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    // Leaves enabled just the edits of the chosen criterion.
    const auto opcao = [this] {
        edtCodigo->setEnabled(rdbCodigo->isChecked());
        edtDataInicial->setEnabled(rdbData->isChecked());
        edtDataFinal->setEnabled(rdbData->isChecked());
    };
    // One connection is enough: the two buttons share a parent and exclude each other, so choosing
    // either one toggles rdbCodigo.
    connect(rdbCodigo, &QRadioButton::toggled, this, opcao);
    // The initial setChecked(true) ran before the connection existed, so the starting state is
    // applied by hand.
    opcao();
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisarClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdLancamentos, &QTableWidget::cellDoubleClicked, this, [this] { Escolhe(); });
    edtCodigo->installEventFilter(this);
    grdLancamentos->installEventFilter(this);
}

bool TfrmPesqLancEvetoVeic::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        if (watched == edtCodigo) {
            if (tecla->key() == Qt::Key_Down) {
                grdLancamentos->setFocus();
                return true;
            }
            const QString t = tecla->text();
            // Drops printable characters other than digits: "7" goes in, "a" does not. Keys with
            // no text or with a control character, such as the arrows and Backspace, pass on to
            // the edit.
            if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit())
                return true;
        }
        if (watched == grdLancamentos &&
            (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
            // Returning true afterwards keeps Enter from going on to the dialog, where it could
            // press a button.
            Escolhe();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Both failures show their own message here, so a caller that gets nullopt just returns.
std::optional<QDate> TfrmPesqLancEvetoVeic::data(QLineEdit *edit, const QString &vazia)
{
    QString digitos = edit->text();
    // With the input mask an untouched edit still returns its separators, "//", so they are
    // removed before testing for emptiness. A partly typed date keeps some digits and goes on to
    // the validity check.
    digitos.remove(u'/').remove(u' ');
    if (digitos.isEmpty()) {
        MensagemSistema(vazia, u"I"_s);
        return std::nullopt;
    }
    const std::optional<QDate> d = lerDataBR(edit->text());
    if (!d)
        MensagemSistema(u"A data "_s + edit->text() + u" é inválida."_s, u"I"_s);
    return d;
}

void TfrmPesqLancEvetoVeic::btnPesquisarClick()
{
    // One criterion is filled per search: either codigo has a value and the dates stay null, or
    // codigo stays empty and both dates are set.
    std::optional<int> codigo;
    QDate de, ate;
    if (rdbCodigo->isChecked()) {
        if (edtCodigo->text().trimmed().isEmpty()) {
            MensagemSistema(u"Informe o código"_s, u"I"_s);
            return;
        }
        codigo = edtCodigo->text().trimmed().toInt();
    } else {
        const std::optional<QDate> inicial = data(edtDataInicial, u"Informe a data inicial"_s);
        if (!inicial)
            return;
        const std::optional<QDate> final_ = data(edtDataFinal, u"Informe a data final"_s);
        if (!final_)
            return;
        // Equal dates are accepted and ask for a single day: 10/03/24 to 10/03/24 passes, 11/03/24
        // to 10/03/24 stops here.
        if (*inicial > *final_) {
            MensagemSistema(u"A data inicial é maior que a data final"_s, u"I"_s);
            return;
        }
        de = *inicial;
        ate = *final_;
    }
    lista_ = PesquisaLancamentos(db_, db::currentCompany(), codFil_, codigo, de, ate);
    // Rows left from an earlier search are reused; setItem() below deletes the old cell it
    // replaces.
    grdLancamentos->setRowCount(int(lista_.size()));
    for (int i = 0; i < lista_.size(); ++i) {
        const LancamentoListado &l = lista_.at(i);
        auto *item = new QTableWidgetItem(QString::number(l.codLanc));
        // Records the index in lista_ inside the cell, since sorting moves cells between rows. If
        // the posting at index 2 is sorted up to row 0, its cell still says 2.
        item->setData(Qt::UserRole, i);
        grdLancamentos->setItem(i, 0, item);
        grdLancamentos->setItem(i, 1, new QTableWidgetItem(l.dataHora.toString(u"dd/MM/yyyy HH:mm"_s)));
        grdLancamentos->setItem(i, 2, new QTableWidgetItem(l.usuario));
        grdLancamentos->setItem(i, 3, new QTableWidgetItem(l.modelo));
    }
    // codigo still tells which criterion was used, and so which message fits. Otherwise the first
    // row becomes current, ready for Enter.
    if (lista_.isEmpty())
        MensagemSistema(codigo ? u"Não há Evento Lançado com este código"_s
                               : u"Não há Evento Lançado neste intervalo de datas"_s,
                        u"I"_s);
    else
        grdLancamentos->setCurrentCell(0, 0);
}

void TfrmPesqLancEvetoVeic::Escolhe()
{
    const int linha = grdLancamentos->currentRow();
    // There is no current row before a search or after one that found nothing; the dialog then
    // stays open.
    if (linha < 0 || !grdLancamentos->item(linha, 0))
        return;
    // Column 0 is read whichever cell was clicked, as it is the one that holds the index.
    escolhido_ = lista_.value(grdLancamentos->item(linha, 0)->data(Qt::UserRole).toInt());
    accept();
}

} // namespace tarvo::logistics
