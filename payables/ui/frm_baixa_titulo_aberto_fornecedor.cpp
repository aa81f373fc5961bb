/*
 * Lists the open instalments of one creditor so that the clerk can mark several and carry them
 * into the settlement session. CarregaCredor fills two parallel stores, the shared dataset
 * cdsTitAbeDesp that the grid shows and the list parcelas_, and later steps match them by
 * position. Marks live in the dataset field SimNao; btnAdicionarClick turns the marked rows back
 * into entries of parcelas_ and gives them to the session. Closing runs through done(), which
 * decides by adicionou_ whether the session keeps its content.
 */
#include "payables/ui/frm_baixa_titulo_aberto_fornecedor.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "payables/tdm_pagar.h"
#include "payables/ui/frm_pesq_titulo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

// The session and its data module must outlive this window, since it keeps a reference to the
// session and shows a dataset owned by the module. `despesa` is fixed for the window's life: it
// picks the label, the kind of search and the letter sent when listing.
TfrmTituloAbertoFornecedor::TfrmTituloAbertoFornecedor(SessaoBaixaPagar &sessao, bool despesa,
                                                       QWidget *parent)
    : QDialog(parent), sessao_(sessao), despesa_(despesa)
{
    setObjectName(u"TfrmTituloAbertoFornecedor"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    auto *linha = new QHBoxLayout;
    lblCredor = new QLabel(despesa ? u"Despesa"_s : u"Fornecedor"_s, this);
    lblCredor->setObjectName(u"lblCredor"_s);
    edtCredor = new QLineEdit(this);
    edtCredor->setObjectName(u"edtCredor"_s);
    edtCredor->setReadOnly(true);
    lblCredor->setBuddy(edtCredor);
    btnPesquisa = new QPushButton(u"&Pesquisar"_s, this);
    btnPesquisa->setObjectName(u"btnPesquisa"_s);
    btnPesquisa->setToolTip(u"Pesquisar Alt + P"_s);
    auto *lblTitulo = new QLabel(u"Título"_s, this);
    edtTitulo = new QLineEdit(this);
    edtTitulo->setObjectName(u"edtTitulo"_s);
    edtTitulo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), edtTitulo));
    lblTitulo->setBuddy(edtTitulo);
    btnProcura = new QPushButton(u"Procurar"_s, this);
    btnProcura->setObjectName(u"btnProcura"_s);
    for (QWidget *w : std::initializer_list<QWidget *>{lblCredor, edtCredor, btnPesquisa,
                                                       lblTitulo, edtTitulo, btnProcura})
        linha->addWidget(w);
    layout->addLayout(linha);
    // The dataset is shared through the data module, so rows left by an earlier use are removed
    // before the grid is bound to it.
    db::Dataset &lista = sessao_.dm().cdsTitAbeDesp;
    lista.EmptyDataSet();
    lista.FieldByName(u"ValorDocto"_s).SetDisplayFormat(u"#,##0.00"_s);
    grdTitulos = new QTableView(this);
    grdTitulos->setObjectName(u"grdTitulos"_s);
    grdTitulos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTitulos->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *model = new db::DatasetModel(&lista, grdTitulos);
    model->setColumns({{u"Cod_Fil"_s, u"Filial"_s},
                       {u"Titulo"_s, u"Título"_s},
                       {u"Tipo"_s, u"Tipo"_s},
                       {u"Parcela"_s, u"Parcela"_s},
                       {u"DataVenc"_s, u"Data Vencto"_s},
                       {u"ValorDocto"_s, u"Valor Docto"_s},
                       {u"SimNao"_s, u"Baixar"_s},
                       {u"Obs"_s, u"Observação"_s}});
    // Cells are not edited in place: a mark changes through MarcaLinha, which posts it to the
    // dataset.
    model->setReadOnly(true);
    grdTitulos->setModel(model);
    grdTitulos->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(grdTitulos, 1);
    auto *botoes = new QHBoxLayout;
    lblTotal = new QLabel(u"Total: 0,00"_s, this);
    lblTotal->setObjectName(u"lblTotal"_s);
    botoes->addWidget(lblTotal);
    botoes->addStretch(1);
    btnSomar = new QPushButton(u"&Somar"_s, this);
    btnSomar->setObjectName(u"btnSomar"_s);
    btnAdicionar = new QPushButton(u"&Adicionar"_s, this);
    btnAdicionar->setObjectName(u"btnAdicionar"_s);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    for (QPushButton *b : {btnSomar, btnAdicionar, btnFechar})
        botoes->addWidget(b);
    layout->addLayout(botoes);
    // A replaceable step: btnPesquisaClick calls whatever function is held here and treats nullopt
    // as "nobody chosen". The default runs the search window modally, and its fourth argument is
    // true for suppliers, hence the negated despesa_.
    pesquisaCredor = [this]() -> std::optional<Credor> {
        TfrmPesqFornDesp busca(sessao_.dm().Connection(), db::currentCompany(), !despesa_, this);
        busca.setWindowTitle(despesa_ ? u":: Pesquisar Despesa ::"_s
                                      : u":: Pesquisar Fornecedor ::"_s);
        busca.exec();
        if (!busca.Escolhido)
            return std::nullopt;
        return Credor{busca.Codigo(), busca.Descricao()};
    };
    connect(btnPesquisa, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisaClick(); }); });
    connect(btnProcura, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnProcuraClick(); }); });
    connect(btnSomar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnSomarClick(); }); });
    connect(btnAdicionar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAdicionarClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdTitulos, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        db::Dataset &l = sessao_.dm().cdsTitAbeDesp;
        // Grid rows count from 0 and record numbers from 1, so row 0 is record 1. The record has
        // to be current before its mark is read. Whatever is not "S", a freshly listed row
        // included, counts as unmarked and becomes "S".
        l.SetRecNo(i.row() + 1);
        MarcaLinha(i.row(), l.FieldByName(u"SimNao"_s).AsString() != u"S"_s);
    });
    resize(720, 420);
}

TfrmTituloAbertoFornecedor::~TfrmTituloAbertoFornecedor() = default;

QString TfrmTituloAbertoFornecedor::Caption()
{
    return u":: Títulos em Aberto do Fornecedor ::"_s;
}

void TfrmTituloAbertoFornecedor::btnPesquisaClick()
{
    edtCredor->clear();
    if (const std::optional<Credor> c = pesquisaCredor ? pesquisaCredor() : std::nullopt)
        CarregaCredor(c->codigo, c->nome);
    edtTitulo->clear();
    edtTitulo->setFocus();
}

void TfrmTituloAbertoFornecedor::CarregaCredor(int codigo, const QString &nome)
{
    credor_ = codigo;
    edtCredor->setText(nome);
    // Keeps the session's answer in its own order, and the loop below appends one row per entry,
    // so row i of the grid is parcelas_[i]. btnProcuraClick and btnAdicionarClick rely on that
    // match: sorting or filtering the dataset alone would make them pick the wrong instalment.
    parcelas_ = sessao_.ParcelasAbertasCredor(codigo, despesa_ ? u"D"_s : u"F"_s);
    db::Dataset &l = sessao_.dm().cdsTitAbeDesp;
    l.EmptyDataSet();
    for (const ParcelaLocalizadaCP &p : parcelas_) {
        l.Append();
        l.FieldByName(u"Cod_Emp"_s).SetValue(db::currentCompany());
        l.FieldByName(u"Cod_Fil"_s).SetValue(p.codFil);
        l.FieldByName(u"Titulo"_s).SetValue(p.titulo);
        l.FieldByName(u"Tipo"_s).SetValue(p.tipo);
        l.FieldByName(u"Parcela"_s).SetValue(p.parcela);
        l.FieldByName(u"DataVenc"_s).SetValue(p.dtVencto.startOfDay());
        l.FieldByName(u"ValorDocto"_s).SetValue(p.valor);
        l.FieldByName(u"Cod_Forne"_s).SetValue(codigo);
        l.Post();
    }
    // Appending leaves the cursor on the last row; the list should open at its top.
    l.First();
}

void TfrmTituloAbertoFornecedor::btnProcuraClick()
{
    if (credor_ <= 0) {
        MensagemSistema(despesa_ ? u"Por favor, informe a despesa antes de procurar pelo título!"_s
                                 : u"Por favor, informe o fornecedor antes de procurar pelo"
                                   " título!"_s,
                        u"I"_s);
        btnPesquisa->setFocus();
        return;
    }
    if (edtTitulo->text().trimmed().isEmpty()) {
        MensagemSistema(u"Por favor, informe o título para realizar a pesquisa!"_s, u"I"_s);
        edtTitulo->setFocus();
        return;
    }
    // The validator stops at nine digits, so the largest number, 999999999, fits an int. The
    // search compares whole numbers in memory and selects the first hit: with instalments 1 and 2
    // of title 500 listed, the row of the one listed first is selected.
    const int titulo = edtTitulo->text().toInt();
    for (qsizetype i = 0; i < parcelas_.size(); ++i)
        if (parcelas_[i].titulo == titulo) {
            grdTitulos->selectRow(int(i));
            grdTitulos->setFocus();
            return;
        }
    MensagemSistema(u"Não foi possível localizar o título informado."_s, u"I"_s);
}

// Sets the mark rather than toggling it, so repeating a call is harmless. A row outside the list
// is ignored.
void TfrmTituloAbertoFornecedor::MarcaLinha(int linha, bool baixar)
{
    db::Dataset &l = sessao_.dm().cdsTitAbeDesp;
    if (linha < 0 || linha >= l.RecordCount())
        return;
    l.SetRecNo(linha + 1);
    l.Edit();
    l.FieldByName(u"SimNao"_s).SetValue(baixar ? u"S"_s : u"N"_s);
    l.Post();
}

void TfrmTituloAbertoFornecedor::btnSomarClick()
{
    db::Dataset &l = sessao_.dm().cdsTitAbeDesp;
    std::int64_t centavos = 0;
    for (l.First(); !l.Eof(); l.Next())
        if (l.FieldByName(u"SimNao"_s).AsString() == u"S"_s)
            centavos += EmCentavos(l.FieldByName(u"ValorDocto"_s).AsFloat());
    l.First();
    lblTotal->setText(u"Total: "_s + formatFloat(double(centavos) / 100.0, 2));
}

void TfrmTituloAbertoFornecedor::btnAdicionarClick()
{
    db::Dataset &l = sessao_.dm().cdsTitAbeDesp;
    if (l.RecordCount() == 0)
        return;
    btnSomarClick();
    QList<ParcelaLocalizadaCP> escolhidas;
    int i = 0;
    // The counter i walks along with the cursor and turns a dataset row into its entry in
    // parcelas_. With rows 0 and 2 marked, entries 0 and 2 are taken.
    for (l.First(); !l.Eof(); l.Next(), ++i)
        if (l.FieldByName(u"SimNao"_s).AsString() == u"S"_s)
            escolhidas << parcelas_.value(i);
    sessao_.SubstituiParcelas(escolhidas);
    // Must be set before accept(), because accept() runs done(), which would otherwise empty the
    // session that was just filled.
    adicionou_ = true;
    accept();
}

// Accepting, rejecting and closing the window all pass through here, so the session's fate is
// settled in one place. The shared list is emptied in either case, after its rows have been used.
void TfrmTituloAbertoFornecedor::done(int r)
{
    // Closed without adding: the settlement in progress is dropped.
    if (!adicionou_)
        sessao_.Esvazia();
    sessao_.dm().cdsTitAbeDesp.EmptyDataSet();
    QDialog::done(r);
}

} // namespace tarvo::payables
