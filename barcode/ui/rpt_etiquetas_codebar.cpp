/*
 * Builds filter windows for three bar-code label reports, runs the selection chosen in them, and
 * shows the rows as a printed document or in a pivot window that exports to Excel. The shared base
 * window lays out branch, partner, lot and product filters, and the derived constructors then add
 * their own option groups beneath. Printing goes through actImprimirExecute, which checks the
 * period, calls the derived gera and turns its exceptions into messages. gera reads the widgets
 * afresh, queries through db_, and hands its result to the replaceable mostraRelatorio or
 * mostraGrade. Lookups do not filter anything themselves: they only write codes into the fields
 * that gera reads later.
 */
#include "barcode/ui/rpt_etiquetas_codebar.h"

#include "barcode/recebimento/relatorios_etiquetas.h"
#include "barcode/recebimento/relatorios_etiquetas_layout.h"
#include "barcode/ui/frm_codebar_pesq_lote.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/pivot_export.h"
#include "framework/report/ui/pivot_grid.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/form_registry.h"
#include "sales/ui/f_con_cliente.h"
#include "stock/ui/f_cons_forn.h"
#include "framework/ui/lookup_combo_fillers.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;
using report::PivotArea;
using report::PivotField;

namespace {

// Makes a digits-only code field. Its text is later read with toInt, so an empty field becomes 0.
QLineEdit *codigo(const QString &nome, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setMaximumWidth(90);
    // The pattern also accepts an empty text. QLineEdit emits editingFinished only for acceptable
    // input, so with `+` instead of `*` emptying the field would no longer reach the handlers that
    // clear the name beside it. The field owns the validator.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), e));
    return e;
}

// Read-only companion of a code field; its text is set by the lookups and handlers, so it can't
// drift from the code through typing.
QLineEdit *nome(QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setReadOnly(true);
    e->setMinimumWidth(220);
    return e;
}

// Describes one pivot column. With only column and caption given, the field lands hidden in the
// filter area, which is how the optional columns of both grids are declared. The id is the column
// name behind a fixed prefix: QTD becomes cxpvtQTD.
PivotField campo(const QString &coluna, const QString &titulo, PivotArea area = PivotArea::Filter, int indice = 0,
                 bool visivel = false, const QString &mascara = {})
{
    PivotField f;
    f.id = u"cxpvt"_s + coluna;
    f.column = coluna;
    f.caption = titulo;
    f.mask = mascara;
    f.area = area;
    f.areaIndex = indice;
    f.visible = visivel;
    return f;
}

// Three fixed decimals, shared by the quantity and weight data fields.
const QString kQtd = u"#,##0.000"_s;

} // namespace

// Takes the model and the rows over by value and fills the grid at once, but does not show the
// window. As it deletes itself on closing, a caller must not keep the pointer past that; when no
// parent is given, closing is also what frees it.
GradeEtiquetasCodeBar::GradeEtiquetasCodeBar(const QString &classe, const QString &titulo, report::PivotModel modelo,
                                             db::RowSet linhas, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(classe);
    setWindowTitle(titulo);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *v = new QVBoxLayout(this);
    grade = new report::PivotGrid(this);
    // Has to come before the model is moved into the grid, because afterwards `modelo` no longer
    // holds it.
    modelo.setGrandTotals(u"Total Geral"_s, u"Total Geral"_s);
    grade->setPivotModel(std::move(modelo));
    grade->setRows(std::move(linhas));
    // Runs after both model and rows are in place, so the table is built from the complete input.
    grade->refresh();
    v->addWidget(grade, 1);
    btnExportar = new QPushButton(u"Exportar"_s, this);
    v->addWidget(btnExportar, 0, Qt::AlignRight);
    connect(btnExportar, &QPushButton::clicked, this, &GradeEtiquetasCodeBar::Exportar);
    // A cancelled dialog returns an empty string, which Exportar takes as "write nothing".
    escolheArquivo = [this] { return QFileDialog::getSaveFileName(this, u"Exportar"_s, {}, u"Excel (*.xlsx)"_s); };
}

// Ends quietly when the question is declined or no file is chosen; otherwise the user gets either
// the success or the error message.
void GradeEtiquetasCodeBar::Exportar()
{
    if (!ConfirmacaoSistema(u"Deseja exportar Grid para Excel ?"_s, u"S"_s))
        return;
    QString arquivo = escolheArquivo();
    if (arquivo.isEmpty())
        return;
    // The check ignores case: "validade.XLSX" stays as it is, while "validade" becomes
    // "validade.xlsx".
    if (!arquivo.endsWith(u".xlsx"_s, Qt::CaseInsensitive))
        arquivo += u".xlsx"_s;
    try {
        // Excel sheet names can't contain a colon or exceed 31 characters, so the window title is
        // reduced to fit: ":: Análise de Validade ::" loses its colons, then the outer blanks, and
        // gives "Análise de Validade", 19 characters.
        report::ExportaTabelaDinamica(grade->table(), windowTitle().remove(u':').trimmed().left(31), arquivo);
        MensagemSistema(u"Dados exportados com sucesso!"_s, u"I"_s);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao exportar Grid para Excel! - Msg. Org: "_s + errorMessage(e), u"E"_s);
    }
}

// Rows nest by the index given to each row field: expiry date, product, unit, product code. The
// remaining non-data columns start hidden in the filter area. The column names must match those of
// the rows the validity selection returns.
GradeEtiquetasCodeBar *NovaGradeEtiquetasValidade(db::RowSet linhas, QWidget *parent)
{
    report::PivotModel m({campo(u"DT_VALIDADE"_s, u"Validade"_s, PivotArea::Row, 0, true),
                          campo(u"PRODUTO"_s, u"Produto"_s, PivotArea::Row, 1, true),
                          campo(u"UNID"_s, u"Unid"_s, PivotArea::Row, 2, true),
                          campo(u"COD_PROD"_s, u"Cód.Prod"_s, PivotArea::Row, 3, true),
                          campo(u"QTD"_s, u"Quantidade"_s, PivotArea::Data, 0, true, kQtd),
                          campo(u"PESO"_s, u"Peso Bruto"_s, PivotArea::Data, 1, true, kQtd),
                          campo(u"FORNECEDOR"_s, u"Fornecedor"_s),
                          campo(u"COD_FORN"_s, u"Cód.Forn"_s),
                          campo(u"COD_LOTE"_s, u"Lote"_s),
                          campo(u"DATA"_s, u"Emissão"_s),
                          campo(u"SEQ"_s, u"Seq.Etiq."_s),
                          campo(u"TEMPO_VIDA"_s, u"Tempo de Vida (Dias)"_s),
                          campo(u"PERCENTUAL_VIDA"_s, u"Tempo de Vida %"_s)});
    return new GradeEtiquetasCodeBar(u"TrptrelCodeBarEtiqValGrid"_s, u":: Análise de Validade ::"_s, std::move(m),
                                     std::move(linhas), parent);
}

// `numCaixa` changes only the visibility of NUM_CAIXA. The field stays in the model at row
// position 7 either way, so the other positions don't shift.
GradeEtiquetasCodeBar *NovaGradeEtiquetasCliente(db::RowSet linhas, bool numCaixa, QWidget *parent)
{
    report::PivotModel m({campo(u"RAZAO_SOCIAL"_s, u"Cliente"_s, PivotArea::Row, 0, true),
                          campo(u"COD_PED"_s, u"Pedido"_s, PivotArea::Row, 1, true),
                          campo(u"PRODUTO"_s, u"Produto"_s, PivotArea::Row, 2, true),
                          campo(u"COD_LOTE"_s, u"Lote"_s, PivotArea::Row, 3, true),
                          campo(u"IT_LOTE"_s, u"It.Lote"_s, PivotArea::Row, 4, true),
                          campo(u"SEQ"_s, u"Seq.Etiq"_s, PivotArea::Row, 5, true),
                          campo(u"COD_ETIQUETA"_s, u"Cód.Barras Etiqueta"_s, PivotArea::Row, 6, true),
                          campo(u"NUM_CAIXA"_s, u"Núm.Cx."_s, PivotArea::Row, 7, numCaixa),
                          campo(u"QTD_ETIQ"_s, u"Qtd.Etiqueta"_s, PivotArea::Data, 0, true, kQtd),
                          campo(u"PESO_ETIQ"_s, u"Peso Etiqueta"_s, PivotArea::Data, 1, true, kQtd),
                          campo(u"COD_CLI"_s, u"Cód.Cli"_s),
                          campo(u"QTD_FAT"_s, u"Qtd.Fat.Ped"_s),
                          campo(u"PESO_FAT"_s, u"Peso Fat.Ped"_s),
                          campo(u"QTD_SOLIC"_s, u"Qtd.Solic.Ped"_s),
                          campo(u"COD_PROD"_s, u"Cód.Prod"_s),
                          campo(u"DATA"_s, u"Data Emissão"_s),
                          campo(u"DT_ENTREGA"_s, u"Data Entrega"_s),
                          campo(u"UNID"_s, u"Unidade"_s),
                          campo(u"ROMANEIO"_s, u"Romaneio Carga"_s),
                          campo(u"LOTE_CARREGAMENTO"_s, u"Lote Carregamento"_s),
                          campo(u"LOTE_FORN"_s, u"Lote do Fornecedor"_s),
                          campo(u"NF"_s, u"Documento - NF"_s)});
    return new GradeEtiquetasCodeBar(u"TrptrelCodeBarEtiqCliGrid"_s, u":: Etiquetas por Cliente ::"_s, std::move(m),
                                     std::move(linhas), parent);
}

// `cliente` decides whether the partner field means a customer or a supplier: it sets the object
// name, label and tooltip here, and through cliente_ the lookup and the name check later. Derived
// constructors rely on opcoes_ and its layout being ready when this one returns.
FiltroEtiquetasCodeBar::FiltroEtiquetasCodeBar(db::Database &db, const QString &classe, const QString &titulo,
                                               bool cliente, QWidget *parent)
    : TfrmTempRel(parent), db_(db), titulo_(titulo), cliente_(cliente), fornecedores_(db)
{
    setObjectName(classe);
    setWindowTitle(titulo);
    setAttribute(Qt::WA_DeleteOnClose);
    // Today comes from the database server, not the workstation clock, and fills both ends of the
    // period, so the window opens on a one-day range.
    const QString hoje = db::DataHoraServidor(db_).date().toString(u"dd/MM/yy"_s);
    mskDtIni->setText(hoje);
    mskDtFim->setText(hoje);
    auto *corpo = new QVBoxLayout(body());
    auto *filtros = new QGroupBox(u"Filtros"_s, body());
    auto *g = new QGridLayout(filtros);
    cbFilial = new QComboBox(filtros);
    cbFilial->setObjectName(u"cbFilial"_s);
    cbFilial->setMinimumWidth(260);
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    // The entries' text matters beyond display, since Filial() takes the branch code from it.
    PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), u.userCode), true, cbFilial);
    cbFilial->setCurrentIndex(0);
    edtParceiro = codigo(cliente ? u"edtCliente"_s : u"edtFornecedor"_s, filtros);
    edtNomeParceiro = nome(filtros);
    btnPesqParceiro = new QPushButton(u"..."_s, filtros);
    btnPesqParceiro->setToolTip(cliente ? u"Pesquisar cliente"_s : u"Pesquisar fornecedor"_s);
    edtLote = new QLineEdit(filtros);
    edtLote->setObjectName(u"edtLote"_s);
    edtLote->setReadOnly(true);
    btnPesqLote = new QPushButton(u"..."_s, filtros);
    edtProduto = codigo(u"edtProduto"_s, filtros);
    btnPesqProduto = new QPushButton(u"..."_s, filtros);
    btnPesqProduto->setToolTip(u"Pesquisar produto"_s);
    edtDescProduto = nome(filtros);
    // Makes a button that empties the given fields. The name field must be listed with its code,
    // because clear() does not emit editingFinished and the handler that would empty the name
    // doesn't run.
    const auto limpa = [filtros](std::initializer_list<QLineEdit *> campos) {
        auto *b = new QPushButton(u"Limpar Filtro"_s, filtros);
        // The fields are copied into a QList since the array behind an initializer_list is gone by
        // the time the button is clicked.
        QObject::connect(b, &QPushButton::clicked, filtros, [campos = QList<QLineEdit *>(campos)] {
            for (QLineEdit *e : campos)
                e->clear();
        });
        return b;
    };
    g->addWidget(new QLabel(u"Filial"_s, filtros), 0, 0);
    g->addWidget(cbFilial, 0, 1, 1, 2);
    g->addWidget(new QLabel(cliente ? u"Cliente"_s : u"Fornecedor"_s, filtros), 1, 0);
    g->addWidget(edtParceiro, 1, 1);
    auto *parceiro = new QHBoxLayout;
    parceiro->addWidget(btnPesqParceiro);
    parceiro->addWidget(edtNomeParceiro, 1);
    g->addLayout(parceiro, 1, 2);
    g->addWidget(limpa({edtParceiro, edtNomeParceiro}), 1, 3);
    g->addWidget(new QLabel(u"Lote"_s, filtros), 2, 0);
    g->addWidget(edtLote, 2, 1);
    g->addWidget(btnPesqLote, 2, 2, Qt::AlignLeft);
    g->addWidget(limpa({edtLote}), 2, 3);
    g->addWidget(new QLabel(u"Produto"_s, filtros), 3, 0);
    g->addWidget(edtProduto, 3, 1);
    auto *produto = new QHBoxLayout;
    produto->addWidget(btnPesqProduto);
    produto->addWidget(edtDescProduto, 1);
    g->addLayout(produto, 3, 2);
    g->addWidget(limpa({edtProduto, edtDescProduto}), 3, 3);
    corpo->addWidget(filtros);
    // Holder for the option groups of the derived windows, laid out left to right in the order
    // they are added. It is empty at this point and sits above the stretch, so groups added later
    // stay directly below the filters.
    opcoes_ = new QWidget(body());
    new QHBoxLayout(opcoes_);
    opcoes_->layout()->setContentsMargins(0, 0, 0, 0);
    corpo->addWidget(opcoes_);
    corpo->addStretch();
    // editingFinished comes from Return or from leaving the field, not from setText. Code that
    // fills the field itself must therefore set the name too or call the handler.
    connect(edtParceiro, &QLineEdit::editingFinished, this, &FiltroEtiquetasCodeBar::parceiroDigitado);
    connect(btnPesqParceiro, &QPushButton::clicked, this, [this] {
        if (cliente_)
            pesquisaCliente();
        else
            pesquisaFornecedor();
    });
    executaPesquisa = [](QDialog &d) { d.exec(); };
    connect(edtProduto, &QLineEdit::editingFinished, this, &FiltroEtiquetasCodeBar::produtoDigitado);
    connect(btnPesqProduto, &QPushButton::clicked, this, [this] {
        // The product form is created by its registered name, so this window needs no knowledge of
        // its class; a null result only leads to a message.
        QWidget *lookup = CriaFormPorNome(u"TF_tabProd"_s);
        if (!lookup)
            return MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
        // Without a parent the form is a window of its own, and WA_DeleteOnClose below is what
        // frees it. setParent also hides a widget, hence the show() at the end.
        lookup->setParent(nullptr);
        lookup->setAttribute(Qt::WA_DeleteOnClose);
        lookup->move(10, 0);
        // The class is unknown here, so the signal is looked up by its signature at run time and
        // connected by name. A form lacking it still opens, but its choice is not taken over. The
        // text must match the signal exactly, and produtoEscolhido has to remain a declared slot.
        if (lookup->metaObject()->indexOfSignal("ProdutoSelecionado(int)") >= 0)
            connect(lookup, SIGNAL(ProdutoSelecionado(int)), this, SLOT(produtoEscolhido(int)));
        lookup->show();
    });
    connect(btnPesqLote, &QPushButton::clicked, this, [this] {
        // The lot field is read-only, so this dialog is its only source of a value. Ending the
        // dialog without a choice empties the field, even if it held a lot before.
        TfrmCodeBarPesqLote pesquisa(db_, true, this);
        pesquisa.exec();
        const auto escolha = pesquisa.LoteSelecionado();
        edtLote->setText(escolha ? escolha->codLote : QString());
    });
    mostraRelatorio = [this](const report::Document &d) { report::ShowPreview(d, titulo_, this); };
    // Shown without waiting; the grid window lives on independently and frees itself on closing.
    mostraGrade = [](GradeEtiquetasCodeBar *grade) {
        grade->move(0, 0);
        grade->show();
    };
}

// The buttons exclude one another because they share the group box as parent. The returned list
// keeps the order of `textos`, and callers read choices by index, so reordering the texts changes
// what gera sends. `textos` must not be empty, as the first button is checked unconditionally.
QList<QRadioButton *> FiltroEtiquetasCodeBar::escolhas(const QString &titulo, const QStringList &textos)
{
    auto *grupo = new QGroupBox(titulo, opcoes_);
    auto *v = new QVBoxLayout(grupo);
    QList<QRadioButton *> botoes;
    for (const QString &t : textos) {
        auto *r = new QRadioButton(t, grupo);
        v->addWidget(r);
        botoes << r;
    }
    botoes.first()->setChecked(true);
    opcoes_->layout()->addWidget(grupo);
    return botoes;
}

// Takes the number before the first hyphen of the combo text: "3 - Centro" gives "3 ", trimmed to
// 3. A text without a leading number, or an empty combo, gives 0.
int FiltroEtiquetasCodeBar::Filial() const
{
    return cbFilial->currentText().section(u'-', 0, 0).trimmed().toInt();
}

// A text that can't be read as a date gives an invalid QDate instead of an exception; DataFinal
// does the same.
QDate FiltroEtiquetasCodeBar::DataInicial() const
{
    return lerDataBR(mskDtIni->text()).value_or(QDate());
}

QDate FiltroEtiquetasCodeBar::DataFinal() const
{
    return lerDataBR(mskDtFim->text()).value_or(QDate());
}

// The supplier list is opened on the first search and stays open for later ones. The lookup works
// on this same dataset, so the record it stands on when the dialog ends is the supplier taken; an
// empty list leaves the fields untouched. Code and name come from that record, so no further name
// query is needed.
void FiltroEtiquetasCodeBar::pesquisaFornecedor()
{
    if (!fornecedores_.Active()) {
        app::PreparaListaFornecedores(fornecedores_, db::currentCompany());
        fornecedores_.Open();
    }
    stock::TF_consForn lookup(fornecedores_, this);
    executaPesquisa(lookup);
    if (fornecedores_.IsEmpty())
        return;
    edtParceiro->setText(QString::number(fornecedores_.FieldByName(u"COD_FORN"_s).AsInteger()));
    edtNomeParceiro->setText(fornecedores_.FieldByName(u"FANTASIA"_s).AsString().trimmed());
}

// The lookup is a child of this window and goes away with it; Qt::Window makes it a separate
// window all the same. It isn't modal, so nothing is read here: event() collects the choice.
void FiltroEtiquetasCodeBar::pesquisaCliente()
{
    if (!consultaCliente) {
        auto *lookup = new sales::TF_conCliente(db_, this);
        lookup->setWindowFlag(Qt::Window);
        consultaCliente = lookup;
    }
    consultaCliente->move(20, 20);
    consultaCliente->show();
    consultaCliente->raise();
}

bool FiltroEtiquetasCodeBar::event(QEvent *e)
{
    // A choice made in the lookup is taken over once, at the first activation after it.
    if (e->type() == QEvent::WindowActivate && consultaCliente) {
        // The cast holds because pesquisaCliente stores nothing but a TF_conCliente in this
        // pointer.
        const int codCli = static_cast<sales::TF_conCliente *>(consultaCliente)->CodCli();
        // Activation also happens for unrelated reasons, such as switching programs. Once customer
        // 15 is taken, further activations with 15 still chosen are skipped, so a code typed by
        // hand since then is not overwritten.
        if (codCli > 0 && codCli != clienteTomado_) {
            // Marked before parceiroDigitado runs, because that may show a message, and closing it
            // can activate this window again. The nested event then finds the code already taken
            // and does nothing.
            clienteTomado_ = codCli;
            edtParceiro->setText(QString::number(codCli));
            parceiroDigitado();
        }
    }
    // The activation is only observed, never consumed; the base class still has to handle it.
    return TfrmTempRel::event(e);
}

// Looks up the name for the code in the field. The old name is cleared first, so it never stands
// beside a different code, and an empty code simply means no partner filter.
void FiltroEtiquetasCodeBar::parceiroDigitado()
{
    const QString texto = edtParceiro->text().trimmed();
    edtNomeParceiro->clear();
    if (texto.isEmpty())
        return;
    const std::optional<QString> achado = cliente_ ? app::NomeFantasiaCliente(db_, db::currentCompany(), texto.toInt())
                                                   : app::FantasiaFornecedor(db_, db::currentCompany(), texto.toInt());
    // The unknown code stays in the field for correction, with the name left empty and the focus
    // put back.
    if (!achado) {
        MensagemSistema(cliente_ ? u"Cliente não cadastrado"_s : u"Fornecedor não cadastrado"_s, u"I"_s);
        return edtParceiro->setFocus();
    }
    edtNomeParceiro->setText(achado->trimmed());
}

// Target of the product form's signal. Codes of zero or below are ignored and leave the current
// product as it is; others go through the same check as typed ones.
void FiltroEtiquetasCodeBar::produtoEscolhido(int codProd)
{
    if (codProd <= 0)
        return;
    edtProduto->setText(QString::number(codProd));
    produtoDigitado();
}

// Works as parceiroDigitado does: clear the description, accept an empty code, and return the
// focus on an unknown one.
void FiltroEtiquetasCodeBar::produtoDigitado()
{
    const QString texto = edtProduto->text().trimmed();
    edtDescProduto->clear();
    if (texto.isEmpty())
        return;
    const std::optional<QString> descricao = app::DescricaoProduto(db_, db::currentCompany(), texto.toInt());
    if (!descricao) {
        MensagemSistema(u"Produto não cadastrado"_s, u"I"_s);
        return edtProduto->setFocus();
    }
    edtDescProduto->setText(descricao->trimmed());
}

// Returns true when gera ends normally, which includes a selection without rows: gera reports that
// itself and just returns. False means the base check, the period check or gera failed.
bool FiltroEtiquetasCodeBar::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    // Equal dates pass, so a single day is a valid period. The focus goes to the end date for
    // correction.
    if (DataFinal() < DataInicial()) {
        stbPainel0->clear();
        MensagemSistema(u"Data inicial maior que a final!"_s, u"I"_s);
        mskDtFim->setFocus();
        return false;
    }
    // Database and layout errors thrown by gera end here, so the overrides don't catch anything
    // themselves.
    try {
        gera();
    } catch (const std::exception &e) {
        stbPainel0->clear();
        MensagemSistema(u"Erro ao gerar Relatório. Msg original: "_s + errorMessage(e), u"E"_s);
        return false;
    }
    stbPainel0->clear();
    return true;
}

// --- Etiquetas por Validade.

TrptrelCodeBarEtiqVal::TrptrelCodeBarEtiqVal(QWidget *parent)
    : TrptrelCodeBarEtiqVal(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The three button lists must be filled before opcoesMudaram runs, as it indexes into them. rbTipo
// is not connected because no other group depends on it.
TrptrelCodeBarEtiqVal::TrptrelCodeBarEtiqVal(db::Database &db, QWidget *parent)
    : FiltroEtiquetasCodeBar(db, u"TrptrelCodeBarEtiqVal"_s, Caption(), false, parent)
{
    rbVisualizacao = escolhas(u"Visualização"_s, {u"Grid"_s, u"Relatório"_s});
    rbTipo = escolhas(u"Tipo"_s, {u"Sintético"_s, u"Analítico"_s});
    rbAgrupamento = escolhas(u"Agrupamento"_s, {u"Fornecedor"_s, u"Produto"_s, u"Data"_s});
    for (QRadioButton *r : rbVisualizacao + rbAgrupamento)
        connect(r, &QRadioButton::toggled, this, &TrptrelCodeBarEtiqVal::opcoesMudaram);
    // escolhas checks the first buttons before the signals are connected, so the starting state
    // has to be applied by hand: with Grid chosen, grouping and type begin disabled.
    opcoesMudaram();
}

QString TrptrelCodeBarEtiqVal::Caption()
{
    return u":: Etiquetas por Validade ::"_s;
}

// Grouping applies only to the printed report, and the type only when it isn't grouped by date. A
// switch toggles two buttons and so calls this twice, which does no harm because the state is
// recomputed from the buttons. Disabling doesn't uncheck: gera still reads the last choice.
void TrptrelCodeBarEtiqVal::opcoesMudaram()
{
    const bool relatorio = rbVisualizacao[1]->isChecked();
    for (QRadioButton *r : rbAgrupamento)
        r->setEnabled(relatorio);
    for (QRadioButton *r : rbTipo)
        r->setEnabled(relatorio && !rbAgrupamento[2]->isChecked());
}

void TrptrelCodeBarEtiqVal::gera()
{
    // 0 is supplier, 1 product, 2 date. The same number goes to the selection and to the report
    // layout, so both must agree on its meaning.
    const int ordem = rbAgrupamento[1]->isChecked() ? 1 : rbAgrupamento[2]->isChecked() ? 2 : 0;
    // The values are matched to the struct by position; a change in its field order has to be
    // repeated here. Codes left empty go in as 0.
    PRC_ERP_CODEBAR_REL_ETIQUETA_DT_VAL_Args a{db::currentCompany(),
                                               Filial(),
                                               edtParceiro->text().toInt(),
                                               edtLote->text(),
                                               edtProduto->text().toInt(),
                                               DataInicial(),
                                               DataFinal(),
                                               ordem,
                                               rbTipo[1]->isChecked() ? 1 : 0};
    db::RowSet rows = PRC_ERP_CODEBAR_REL_ETIQUETA_DT_VAL(db_, a);
    if (rows.isEmpty())
        return MensagemSistema(u"Não existem informações no período especificado."_s, u"I"_s);
    // The grid takes the rows by move, so this branch must return before the report code reads
    // them.
    if (rbVisualizacao[0]->isChecked())
        return mostraGrade(NovaGradeEtiquetasValidade(std::move(rows)));
    // The heading uses the dates kept in the arguments, so it states the period that was really
    // queried, together with the server's time.
    mostraRelatorio(MontaRelEtiquetasValidade(rows, {u"Etiquetas por Validade"_s, a.PDT_INI, a.PDT_FIM,
                                                     db::DataHoraServidor(db_)},
                                              ordem, rbTipo[1]->isChecked()));
}

// --- Etiquetas por Clientes.

TrptrelCodeBarEtiqCli::TrptrelCodeBarEtiqCli(QWidget *parent)
    : TrptrelCodeBarEtiqCli(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The extra fields are added before the choice groups, which puts them at the left. Pedido and
// Romaneio accept digits only, as they are sent as numbers; label and supplier lot are sent as
// text and take any characters.
TrptrelCodeBarEtiqCli::TrptrelCodeBarEtiqCli(db::Database &db, QWidget *parent)
    : FiltroEtiquetasCodeBar(db, u"TrptrelCodeBarEtiqCli"_s, Caption(), true, parent)
{
    lblDtIni->setText(u"Período (Emissão Pedido de Venda)"_s);
    auto *extras = new QGroupBox(u"Documentos"_s, opcoes());
    auto *g = new QGridLayout(extras);
    edtPedido = codigo(u"edtPedido"_s, extras);
    edtRomaneio = codigo(u"edtRomaneio"_s, extras);
    edtEtiqueta = new QLineEdit(extras);
    edtEtiqueta->setObjectName(u"edtEtiqueta"_s);
    edtLoteForn = new QLineEdit(extras);
    edtLoteForn->setObjectName(u"edtLoteForn"_s);
    g->addWidget(new QLabel(u"Pedido"_s, extras), 0, 0);
    g->addWidget(edtPedido, 0, 1);
    g->addWidget(new QLabel(u"Romaneio"_s, extras), 1, 0);
    g->addWidget(edtRomaneio, 1, 1);
    g->addWidget(new QLabel(u"Etiqueta"_s, extras), 2, 0);
    g->addWidget(edtEtiqueta, 2, 1);
    g->addWidget(new QLabel(u"Lote do Fornecedor"_s, extras), 3, 0);
    g->addWidget(edtLoteForn, 3, 1);
    opcoes()->layout()->addWidget(extras);
    // Here the report comes first and the grid second, the reverse of the validity window, so
    // index 1 means the grid in this class.
    rbVisualizacao = escolhas(u"Visualização"_s, {u"Relatório"_s, u"Grid."_s});
    rbDetalha = escolhas(u"Detalha Etiquetas"_s, {u"Não"_s, u"Sim"_s});
    rbTipoData = escolhas(u"Tipo de Data"_s, {u"Pedido"_s, u"Entrega"_s});
}

QString TrptrelCodeBarEtiqCli::Caption()
{
    return u":: Etiquetas por Clientes ::"_s;
}

// Choosing Entrega sends 1 as the date type, Pedido 0. The detail choice isn't part of the
// selection: it only changes how the same rows are laid out in the report.
void TrptrelCodeBarEtiqCli::gera()
{
    PRC_ERP_CODEBAR_REL_ETIQ_CLI_Args a{db::currentCompany(),  Filial(),
                                        edtParceiro->text().toInt(), edtLote->text(),
                                        edtProduto->text().toInt(),  edtPedido->text().toInt(),
                                        DataInicial(),               DataFinal(),
                                        rbTipoData[1]->isChecked() ? 1 : 0,
                                        edtEtiqueta->text().trimmed(), edtRomaneio->text().toInt(),
                                        edtLoteForn->text().trimmed()};
    db::RowSet rows = PRC_ERP_CODEBAR_REL_ETIQ_CLI(db_, a);
    if (rows.isEmpty())
        return MensagemSistema(u"Não existem informações no período especificado."_s, u"I"_s);
    if (rbVisualizacao[1]->isChecked()) {
        // The company parameter decides whether the grid shows the box number. COALESCE turns a
        // null into 'N', and trimming removes padding blanks before the comparison; anything but S
        // hides the column. It is read only when the grid is wanted.
        const bool caixa = db_.scalar(u"SELECT COALESCE(HAB_CODEBAR_CONF_ABE, 'N') FROM TPARAMETROS WHERE COD_EMP = ?"_s,
                                      {db::currentCompany()})
                               .toString()
                               .trimmed() == u"S"_s;
        return mostraGrade(NovaGradeEtiquetasCliente(std::move(rows), caixa));
    }
    mostraRelatorio(MontaRelEtiquetasCliente(rows, {u"Etiquetas por Clientes"_s, a.PDT_INI, a.PDT_FIM,
                                                    db::DataHoraServidor(db_)},
                                             rbDetalha[1]->isChecked()));
}

// --- Etiquetas Emitidas X Peso Conf.

TrptrelCodeBarEtiqPesoConf::TrptrelCodeBarEtiqPesoConf(QWidget *parent)
    : TrptrelCodeBarEtiqPesoConf(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// As in the customer window, the supplier lot goes into the options area first and so stands left
// of the choice groups.
TrptrelCodeBarEtiqPesoConf::TrptrelCodeBarEtiqPesoConf(db::Database &db, QWidget *parent)
    : FiltroEtiquetasCodeBar(db, u"TrptrelCodeBarEtiqPesoConf"_s, Caption(), false, parent)
{
    lblDtIni->setText(u"Período (Lote ZodeZev)"_s);
    auto *extras = new QGroupBox(u"Lote do Fornecedor"_s, opcoes());
    edtLoteForn = new QLineEdit(extras);
    edtLoteForn->setObjectName(u"edtLoteForn"_s);
    (new QVBoxLayout(extras))->addWidget(edtLoteForn);
    opcoes()->layout()->addWidget(extras);
    rbSituacao = escolhas(u"Lote - Situação"_s, {u"Todos"_s, u"Fechados"_s, u"Abertos"_s});
    rbAnalise = escolhas(u"Análise"_s, {u"Geral"_s, u"Dif.Qtd. Conf."_s, u"Dif.Peso. Conf."_s,
                                        u"Dif.Qtd.Conf. X Ped.Compra"_s});
}

QString TrptrelCodeBarEtiqPesoConf::Caption()
{
    return u":: Etiquetas Emitidas X Peso Conf. ::"_s;
}

// Has no grid choice: the rows always go to the printed report.
void TrptrelCodeBarEtiqPesoConf::gera()
{
    // The position of the checked button is the analysis number: "Dif.Peso. Conf." is the third
    // text and gives 2. It steers both the selection and the layout, so a new analysis belongs at
    // the end of the list, where it leaves the existing numbers alone.
    int analise = 0;
    for (int i = 0; i < rbAnalise.size(); ++i)
        if (rbAnalise[i]->isChecked())
            analise = i;
    const int situacao = rbSituacao[1]->isChecked() ? 1 : rbSituacao[2]->isChecked() ? 2 : 0;
    PRC_ERP_CODEBAR_REL_ETIQ_EMIT_PESO_CONF_Args a{db::currentCompany(),
                                                   Filial(),
                                                   edtParceiro->text().toInt(),
                                                   edtLote->text(),
                                                   edtProduto->text().toInt(),
                                                   DataInicial(),
                                                   DataFinal(),
                                                   situacao,
                                                   analise,
                                                   edtLoteForn->text().trimmed()};
    const db::RowSet rows = PRC_ERP_CODEBAR_REL_ETIQ_EMIT_PESO_CONF(db_, a);
    if (rows.isEmpty())
        return MensagemSistema(u"Não existem informações no período especificado."_s, u"I"_s);
    // The printed title is set here and differs from Caption(), so changing one doesn't change the
    // other.
    mostraRelatorio(MontaRelEtiquetasPesoConf(rows, {u":: Etiquetas Emitidas X Valores Conferidos ::"_s, a.PDT_INI,
                                                     a.PDT_FIM, db::DataHoraServidor(db_)},
                                              analise));
}

} // namespace tarvo::barcode
