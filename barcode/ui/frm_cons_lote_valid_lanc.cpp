/*
 * Searches the validity lots and hands the chosen one back as a product code, two dates and a
 * supplier lot. Pesquisar turns the filters into procedure arguments, has the periods checked,
 * runs the query into lotes_ and fills the grid from it. When the dialog closes, done reads the
 * current grid row back from lotes_ by its row number, so grid and row set have to keep the same
 * order. The caller asks escolhido after that.
 */
#include "barcode/ui/frm_cons_lote_valid_lanc.h"

#include "barcode/ui/grade_codebar.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

using T = ColunaGrade::Tipo;

// The same list builds the grid and fills it, so headers and cells stay aligned; the field names
// have to match the query's result.
const QList<ColunaGrade> &colunasLotes()
{
    static const QList<ColunaGrade> c{
        {u"COD_FIL"_s, u"Filial"_s, T::Inteiro},          {u"COD_PROD"_s, u"Cód. Prod."_s, T::Inteiro},
        {u"DESCRICAO"_s, u"Descrição"_s, T::Texto},       {u"DT_VALIDADE"_s, u"Dt. Validade"_s, T::Data},
        {u"DT_FABRICACAO"_s, u"Dt. Fabricação"_s, T::Data}, {u"LANC"_s, u"Lançamento"_s, T::Inteiro},
        {u"DOC"_s, u"Docto."_s, T::Inteiro},              {u"LOTE_FORNECEDOR"_s, u"Lote Forn."_s, T::Texto},
        {u"SLD_INICIAL"_s, u"Saldo Inicial"_s, T::Quantidade}, {u"SAIDAS"_s, u"Saídas"_s, T::Quantidade},
        {u"SLD_FINAL"_s, u"Saldo Final"_s, T::Quantidade}, {u"NUM_LOTE"_s, u"Núm. Lote"_s, T::Inteiro},
        {u"DT_CADASTRO"_s, u"Dt. Cadastro"_s, T::DataHora}, {u"COD_FORN_DESC"_s, u"Fornecedor"_s, T::Texto}};
    return c;
}

// Reads a filter as a positive whole number or as no filter at all: " 12 " gives 12, while empty
// text, "0", "-5", "abc" and a number too big for an int give nullopt.
std::optional<int> codigo(const QLineEdit *e)
{
    bool ok = false;
    const int v = e->text().trimmed().toInt(&ok);
    return ok && v > 0 ? std::optional(v) : std::nullopt;
}

} // namespace

QString TfrmConsLoteValidLanc::Caption()
{
    return u":: Consulta Lote de Validade ::"_s;
}

TfrmConsLoteValidLanc::TfrmConsLoteValidLanc(db::Database &db, int produto, QWidget *parent)
    : QDialog(parent), db_(db)
{
    setObjectName(u"TfrmConsLoteValidLanc"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    auto *filtros = new QGroupBox(u"Filtros"_s, this);
    auto *g = new QGridLayout(filtros);
    // The date fields start on the database server's date, not the workstation's.
    const QDate hoje = db::DataServidor(db_).date();
    const auto campo = [&](const QString &rotulo, int linha, int coluna) {
        g->addWidget(new QLabel(rotulo, filtros), linha, coluna);
        auto *e = new QLineEdit(filtros);
        e->setMaximumWidth(100);
        g->addWidget(e, linha, coluna + 1);
        return e;
    };
    edtLanc = campo(u"Lanç. Código"_s, 0, 0);
    edtDoc = campo(u"Lanç. Documento"_s, 0, 2);
    edtProduto = campo(u"Produto"_s, 0, 4);
    if (produto > 0)
        edtProduto->setText(QString::number(produto));
    edtFornecedor = campo(u"Fornecedor"_s, 1, 0);
    edtCliente = campo(u"Cliente"_s, 1, 2);
    // The pointers are taken by reference because the widgets are created here and have to end up
    // in the form's members.
    const auto periodo = [&](const QString &titulo, int linha, QCheckBox *&chk, QDateEdit *&de, QDateEdit *&ate) {
        chk = new QCheckBox(titulo, filtros);
        de = new QDateEdit(hoje, filtros);
        ate = new QDateEdit(hoje, filtros);
        g->addWidget(chk, linha, 0, 1, 2);
        g->addWidget(new QLabel(u"De"_s, filtros), linha, 2);
        g->addWidget(de, linha, 3);
        g->addWidget(new QLabel(u"Até"_s, filtros), linha, 4);
        g->addWidget(ate, linha, 5);
        for (QDateEdit *d : {de, ate}) {
            d->setCalendarPopup(true);
            d->setDisplayFormat(u"dd/MM/yyyy"_s);
        }
        // A new start date pulls the end to the same day: choosing 10/03 as the start sets the end
        // to 10/03. The end is therefore picked last, since a later change of the start overwrites
        // it.
        connect(de, &QDateEdit::dateChanged, ate, &QDateEdit::setDate);
    };
    periodo(u"Data Fabricação"_s, 2, chkFabricacao, dtFabIni, dtFabFim);
    periodo(u"Data Validade"_s, 3, chkValidade, dtValIni, dtValFim);
    periodo(u"Data Cadastro"_s, 4, chkCadastro, dtCadIni, dtCadFim);
    btnPesquisar = new QPushButton(u"Pesquisar"_s, filtros);
    g->addWidget(btnPesquisar, 4, 6);
    g->setColumnStretch(7, 1);
    layout->addWidget(filtros);
    grdLotes = NovaGradeCodeBar(this, u"grdLotes"_s, colunasLotes());
    layout->addWidget(grdLotes, 1);
    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmConsLoteValidLanc::Pesquisar);
    connect(grdLotes, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    resize(900, 480);
}

void TfrmConsLoteValidLanc::Pesquisar()
{
    PRC_ERP_CODEBAR_CONSLOTEVALIDADE_Args a;
    a.PCOD_EMP = db::currentCompany();
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    a.PCOD_USER = u.userCode;
    a.PPRODUTO = codigo(edtProduto);
    a.PLANC = codigo(edtLanc);
    a.PLANC_DOC = codigo(edtDoc);
    // The date fields hold a date at all times, so the tick alone decides whether a period
    // filters.
    if (chkFabricacao->isChecked()) {
        a.PDT_FABRICACAO_INI = dtFabIni->date();
        a.PDT_FABRICACAO_FIM = dtFabFim->date();
    }
    if (chkValidade->isChecked()) {
        a.PDT_VALIDADE_INI = dtValIni->date();
        a.PDT_VALIDADE_FIM = dtValFim->date();
    }
    if (chkCadastro->isChecked()) {
        a.PDT_CADASTRO_INI = dtCadIni->date();
        a.PDT_CADASTRO_FIM = dtCadFim->date();
    }
    // The supplier and customer codes reach the query through this call alone, so it has to come
    // before it.
    ParceiroConsultaLoteValidade(a, codigo(edtFornecedor), codigo(edtCliente));
    const QString recusa = RecusaPeriodosLoteValidade(a);
    if (!recusa.isEmpty())
        return MensagemSistema(recusa, u"I"_s);
    try {
        // A failed query throws before the assignment, so lotes_ and the grid both keep the
        // previous result and stay in step.
        lotes_ = PRC_ERP_CODEBAR_CONSLOTEVALIDADE(db_, a);
    } catch (const std::exception &e) {
        return MensagemSistema(errorMessage(e), u"E"_s);
    }
    PreencheGradeCodeBar(grdLotes, colunasLotes(), lotes_);
}

void TfrmConsLoteValidLanc::done(int r)
{
    // The choice is stored before the base closes the dialog, so it is ready for whoever handles
    // the closing. It follows the current row whatever the result code; with no current row (-1)
    // an earlier choice is cleared.
    const int linha = grdLotes->currentRow();
    if (linha >= 0 && linha < lotes_.size())
        escolha_ = Escolha{lotes_.value(linha, u"COD_PROD"_s).toInt(), lotes_.value(linha, u"DT_FABRICACAO"_s).toDate(),
                           lotes_.value(linha, u"DT_VALIDADE"_s).toDate(),
                           lotes_.value(linha, u"LOTE_FORNECEDOR"_s).toString()};
    else
        escolha_.reset();
    QDialog::done(r);
}

} // namespace tarvo::barcode
