/*
 * Builds a dialog that searches lots by code, supplier or period and keeps the one it was closed
 * on. Pesquisa gathers the filter widgets into a PesquisaLote, stores the answer in lotes_ and
 * fills the grid from it with the column list the grid was created with. Enter, a double click and
 * the confirm button go through accept to done, which turns the current grid row into escolha_ by
 * reading the same row number of lotes_. Grid and lotes_ must therefore keep the same order.
 */
#include "barcode/ui/frm_codebar_pesq_lote.h"

#include "barcode/ui/grade_codebar.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

// One list serves both NovaGradeCodeBar and PreencheGradeCodeBar, so headers and cells can't drift
// apart. A new column also needs its field in the rows PesquisaLotesCodeBar returns.
const QList<ColunaGrade> &colunasLotes()
{
    using T = ColunaGrade::Tipo;
    static const QList<ColunaGrade> c{{u"COD_LOTE"_s, u"Lote"_s, T::Texto},
                                      {u"COD_DIV"_s, u"Filial"_s, T::Inteiro},
                                      {u"DATA"_s, u"Data Criação"_s, T::Data},
                                      {u"TIPO_LOTE"_s, u"Tipo Lote"_s, T::Texto},
                                      {u"SITUACAO"_s, u"Situação"_s, T::Texto},
                                      {u"USUARIO_CAD"_s, u"Usuário Cad."_s, T::Texto}};
    return c;
}

} // namespace

QString TfrmCodeBarPesqLote::Caption()
{
    return u":: ZodeZev - Pesquisa Lote i|||ii|||i||i||| ::"_s;
}

TfrmCodeBarPesqLote::TfrmCodeBarPesqLote(db::Database &db, bool paraEtiquetas, QWidget *parent)
    : QDialog(parent), db_(db), paraEtiquetas_(paraEtiquetas)
{
    setObjectName(u"TfrmCodeBarPesqLote"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    auto *opcoes = new QHBoxLayout;
    rbLote = new QRadioButton(u"Lote"_s, this);
    rbFornecedor = new QRadioButton(u"Fornecedor"_s, this);
    rbData = new QRadioButton(u"Data"_s, this);
    rbLote->setChecked(true);
    auto *grupo = new QButtonGroup(this);
    for (QRadioButton *b : {rbLote, rbFornecedor, rbData}) {
        grupo->addButton(b);
        opcoes->addWidget(b);
    }
    chkSemelhanca = new QCheckBox(u"Por semelhança"_s, this);
    chkSemelhanca->setChecked(true);
    opcoes->addWidget(chkSemelhanca);
    opcoes->addStretch();
    layout->addLayout(opcoes);

    auto *linha = new QHBoxLayout;
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(u"edtPesquisa"_s);
    linha->addWidget(edtPesquisa, 1);
    auto *de = new QLabel(u"Data Inicial"_s, this);
    // The period starts as the last seven days up to today: opened on the 15th, it runs from the
    // 8th to the 15th.
    dtInicial = new QDateEdit(QDate::currentDate().addDays(-7), this);
    auto *a = new QLabel(u"à"_s, this);
    dtFinal = new QDateEdit(QDate::currentDate(), this);
    for (QDateEdit *d : {dtInicial, dtFinal}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
    }
    btnPesquisar = new QPushButton(u"Pesquisar"_s, this);
    // The date widgets start hidden because rbLote is the checked option; the toggle of rbData
    // below swaps them with the text box.
    for (QWidget *w : std::initializer_list<QWidget *>{de, dtInicial, a, dtFinal, btnPesquisar}) {
        linha->addWidget(w);
        w->hide();
    }
    layout->addLayout(linha);
    grdLotes = NovaGradeCodeBar(this, u"grdLotes"_s, colunasLotes());
    layout->addWidget(grdLotes, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnConfirmar = new QPushButton(u"Confirmar"_s, this);
    botoes->addWidget(btnConfirmar);
    layout->addLayout(botoes);

    // textEdited fires for typing but not for setText, so filling the box from code runs no
    // search. Each keystroke drops the earlier choice, and blank text leaves the last result in
    // the grid.
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this](const QString &t) {
        escolha_.reset();
        if (!t.trimmed().isEmpty())
            Pesquisa();
    });
    // The labels de and a are locals, so the lambda copies their pointers; the dialog owns them
    // and they live as long as it does. Switching to the date option runs no search by itself:
    // that waits for btnPesquisar.
    connect(rbData, &QRadioButton::toggled, this, [=, this](bool data) {
        edtPesquisa->setVisible(!data);
        for (QWidget *w : std::initializer_list<QWidget *>{de, dtInicial, a, dtFinal, btnPesquisar})
            w->setVisible(data);
    });
    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmCodeBarPesqLote::Pesquisa);
    connect(edtPesquisa, &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(grdLotes, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    connect(btnConfirmar, &QPushButton::clicked, this, &QDialog::accept);
    resize(760, 420);
}

void TfrmCodeBarPesqLote::Pesquisa()
{
    PesquisaLote p;
    p.por = rbData->isChecked() ? PesquisaLotePor::Data
                                : (rbFornecedor->isChecked() ? PesquisaLotePor::Fornecedor : PesquisaLotePor::Lote);
    p.texto = edtPesquisa->text();
    p.de = dtInicial->date();
    p.ate = dtFinal->date();
    p.semelhanca = chkSemelhanca->isChecked();
    p.paraEtiquetas = paraEtiquetas_;
    lotes_ = PesquisaLotesCodeBar(db_, db::currentCompany(), p);
    PreencheGradeCodeBar(grdLotes, colunasLotes(), lotes_);
}

// Every way of closing through QDialog ends here. currentRow is -1 when nothing is current, so
// accepting an empty result gives no choice; with three rows, 0 to 2 are valid. escolha_ is
// settled before QDialog::done, whose signals may already lead a listener to LoteSelecionado.
void TfrmCodeBarPesqLote::done(int r)
{
    const int linha = grdLotes->currentRow();
    if (r == QDialog::Accepted && linha >= 0 && linha < lotes_.size())
        escolha_ = Escolha{lotes_.value(linha, u"COD_LOTE"_s).toString(),
                           lotes_.value(linha, u"COD_DIV"_s).toInt()};
    else
        escolha_.reset();
    QDialog::done(r);
}

} // namespace tarvo::barcode
