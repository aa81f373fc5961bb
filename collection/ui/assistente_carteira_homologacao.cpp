/*
 * Builds the wizard pages that take a collection wallet through its bank's acceptance test:
 * generating test boletos, making the remittance, reading the return and e-mailing the files. The
 * boleto page edits rows held by a BoletosTeste object and passes its choices on as a
 * DadosHomologacao, which the other pages receive in entra(). The remittance and return pages
 * branch on the wallet's TIPO_IMPRESSAO: CobreBem embeds windows in the page, while other engines
 * open the collection centre modally. Those windows are reached through class, child and handler
 * names, so a child that is not found is skipped without an error.
 */
#include "collection/ui/assistente_carteira_homologacao.h"

#include "collection/ry_boleto_fc_fr.h"
#include "collection/tdm_cobranca.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/report_template.h"
#include "framework/report/ui/report_designer.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/grid_modal_helpers.h"
#include "framework/ui/window_opener.h"
#include "collection/homologacao_email.h"
#include "receivables/tdm_crp.h"
#include "sales/ui/f_con_cliente.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

// Returns the same pointer with its own type, so a widget can be created, named and stored in one
// expression.
template <class W> W *nomePagina(W *w, const QString &nome)
{
    w->setObjectName(nome);
    return w;
}

QPushButton *botaoPagina(QWidget *pai, const QString &nome, const QString &texto)
{
    return nomePagina(new QPushButton(texto, pai), nome);
}

QLabel *notaPagina(QWidget *pai, const QString &texto)
{
    auto *l = new QLabel(texto, pai);
    l->setWordWrap(true);
    return l;
}

// Sets a child's text by its name, when the window has it.
template <class W> W *filhoJanela(QWidget *janela, const char *nome)
{
    // The search covers all descendants and matches the type as well as the name. A null window
    // gives null too, so callers test the result alone and not the window.
    return janela ? janela->findChild<W *>(QString::fromLatin1(nome)) : nullptr;
}

// Leaves the combo with a single choice. Signals are not blocked, so the window's own change
// handlers run as the item goes in; the item carries text but no user data.
void itemUnico(QComboBox *combo, const QString &texto)
{
    if (!combo)
        return;
    combo->clear();
    combo->addItem(texto);
    combo->setCurrentIndex(0);
}

// Runs the window's handler of that name when it offers one.
bool invocaJanela(QWidget *janela, const char *metodo)
{
    // The lookup by "name()" finds methods without parameters that are known to Qt's meta-object
    // system, and checking first avoids Qt's warning about an unknown method. With a direct
    // connection the handler has finished when this returns; true means that it was called, not
    // that its work succeeded.
    if (!janela ||
        janela->metaObject()->indexOfMethod(QByteArray(metodo).append("()").constData()) < 0)
        return false;
    return QMetaObject::invokeMethod(janela, metodo, Qt::DirectConnection);
}

// The handler by name, else the button that runs it.
void acionaJanela(QWidget *janela, const char *metodo, const char *botao)
{
    // The button is a fallback: clicking it after the handler had been found would run the action
    // twice.
    if (invocaJanela(janela, metodo))
        return;
    if (auto *b = filhoJanela<QPushButton>(janela, botao))
        b->click();
}

// The columns of the test list.
const QStringList kColunasBoletosTeste{u"Filial"_s, u"Título"_s,     u"Cliente"_s, u"Cond Pagto"_s,
                                       u"Data"_s,   u"Vencimento"_s, u"Valor"_s,   u"Boleto"_s};
// Zero-based positions in kColunasBoletosTeste. They decide which cells can be edited and where an
// edit is stored, so they must move together with the headings.
constexpr int kColunaVencimentoTeste = 5;
constexpr int kColunaValorTeste = 6;

} // namespace

// --- page 10 ---

PaginaBoletosHomologacao::PaginaBoletosHomologacao(db::Database &db, CarteiraTeste carteira,
                                                   QWidget *parent)
    : QWidget(parent), db_(db), carteira_(std::move(carteira))
{
    setObjectName(u"pgBoletosHomologacao"_s);
    cobranca_ = collection::dmCobranca();
    // The shared data module is used only when it works on this very Database object. Otherwise
    // the page creates one and owns it through cobrancaPropria_; cobranca_ points at whichever was
    // chosen and owns nothing.
    if (!cobranca_ || &cobranca_->Connection() != &db) {
        cobrancaPropria_ = std::make_unique<collection::TdmCobranca>(db);
        cobranca_ = cobrancaPropria_.get();
    }
    crp_ = std::make_unique<Tdm_crp>(db);
    filiais_ = std::make_unique<db::Dataset>(db);
    // The query is only set up here; entra() opens it.
    filiais_->setSql(u"SELECT * FROM TDIVISAO WHERE COD_EMP = ?"_s);
    filiais_->setParams({carteira_.empresa});
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    // BoletosTeste is built from the collection module, the receivables module and the branch
    // dataset, so all three have to exist before this line.
    boletos_ = std::make_unique<BoletosTeste>(*cobranca_, *crp_, *filiais_, carteira_,
                                              usuario.name.trimmed());
    // The widgets come last because their handlers use boletos_.
    monta();
}

PaginaBoletosHomologacao::~PaginaBoletosHomologacao()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

void PaginaBoletosHomologacao::monta()
{
    auto *layout = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    edtCodCli = nomePagina(new QLineEdit(this), u"edtCodCli"_s);
    // Nine digits stay below the 32-bit limit of 2147483647, so toInt() on a typed code cannot
    // overflow. An empty field converts to 0, which btnPesqCliClick() takes as a request to open
    // the search window.
    edtCodCli->setValidator(new QIntValidator(0, 999999999, edtCodCli));
    edtCodCli->setMaximumWidth(90);
    btnPesqCli = botaoPagina(this, u"btnPesqCli"_s, u"Pesquisar"_s);
    edtNomeCli = nomePagina(new QLineEdit(this), u"edtNomeCli"_s);
    edtNomeCli->setReadOnly(true);
    cbbFilial = nomePagina(new QComboBox(this), u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(240);
    cbbCondPagto = nomePagina(new QComboBox(this), u"cbbCondPagto"_s);
    cbbCondPagto->setMinimumWidth(200);
    edtQuantidade = nomePagina(new QLineEdit(this), u"edtQuantidade"_s);
    edtQuantidade->setValidator(new QIntValidator(0, 999, edtQuantidade));
    edtQuantidade->setMaximumWidth(60);
    edtDiretorio = nomePagina(new QLineEdit(this), u"edtDiretorio"_s);
    // Read-only: the folder comes from the wallet in entra() or from the folder picker, not from
    // typing.
    edtDiretorio->setReadOnly(true);
    btnDiretorio = botaoPagina(this, u"btnDiretorio"_s, u"..."_s);
    chbPreview = nomePagina(new QCheckBox(u"Exibe preview"_s, this), u"chbPreview"_s);
    chbDigitoGeral = nomePagina(
        new QCheckBox(u"Gerar dígito verificador geral do código de barras de 1 a 9"_s, this),
        u"chbDigitoGeral"_s);
    chbDigitoCampoLivre =
        nomePagina(new QCheckBox(u"Gerar dígito verificador do campo livre de 0 a 9"_s, this),
                   u"chbDigitoCampoLivre"_s);

    g->addWidget(new QLabel(u"Cliente"_s, this), 0, 0);
    auto *cli = new QHBoxLayout;
    cli->addWidget(edtCodCli);
    cli->addWidget(btnPesqCli);
    cli->addWidget(edtNomeCli, 1);
    g->addLayout(cli, 0, 1, 1, 3);
    g->addWidget(new QLabel(u"Filial"_s, this), 1, 0);
    g->addWidget(cbbFilial, 1, 1);
    g->addWidget(new QLabel(u"Condição de pagamento"_s, this), 2, 0);
    g->addWidget(cbbCondPagto, 2, 1);
    g->addWidget(notaPagina(this,
                            u"Apenas condições com 1 parcela e parâmetro de boleto vinculado na"
                            " carteira"_s),
                 2, 2, 1, 2);
    g->addWidget(new QLabel(u"Quantidade de boletos"_s, this), 3, 0);
    g->addWidget(edtQuantidade, 3, 1);
    g->addWidget(new QLabel(u"Diretório para gravação dos boletos (sem preview)"_s, this), 4, 0, 1,
                 2);
    auto *dir = new QHBoxLayout;
    dir->addWidget(edtDiretorio, 1);
    dir->addWidget(btnDiretorio);
    dir->addWidget(chbPreview);
    g->addLayout(dir, 5, 0, 1, 4);
    g->addWidget(chbDigitoGeral, 6, 0, 1, 2);
    g->addWidget(notaPagina(this, u"Min 9 boletos"_s), 6, 2);
    g->addWidget(chbDigitoCampoLivre, 7, 0, 1, 2);
    g->addWidget(notaPagina(this, u"Min 10 boletos"_s), 7, 2);
    g->setColumnStretch(3, 1);
    layout->addLayout(g);

    auto *acoes = new QHBoxLayout;
    acoes->addWidget(notaPagina(this, u"Dica! Utilize diferentes valores e datas de vencimento"_s),
                     1);
    btnAdicionar = botaoPagina(this, u"btnAdicionar"_s, u"Adicionar"_s);
    btnRemover = botaoPagina(this, u"btnRemover"_s, u"Remover"_s);
    btnAjustarLayout = botaoPagina(this, u"btnAjustarLayout"_s, u"Ajustar Layout"_s);
    btnGerarBoletos = botaoPagina(this, u"btnGerarBoletos"_s, u"Gerar Boletos"_s);
    for (QPushButton *b : {btnAdicionar, btnRemover, btnAjustarLayout, btnGerarBoletos})
        acoes->addWidget(b);
    layout->addLayout(acoes);

    grdBoletos =
        nomePagina(new QTableWidget(0, int(kColunasBoletosTeste.size()), this), u"grdBoletos"_s);
    grdBoletos->setHorizontalHeaderLabels(kColunasBoletosTeste);
    grdBoletos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdBoletos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdBoletos->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdBoletos, 1);
    pbBoletos = nomePagina(new QProgressBar(this), u"pbBoletos"_s);
    layout->addWidget(pbBoletos);

    // The signals are connected after the widgets are set up, so building the page runs none of
    // these handlers.
    connect(btnPesqCli, &QPushButton::clicked, this, [this] { btnPesqCliClick(); });
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { btnAdicionarClick(); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { btnRemoverClick(); });
    connect(btnGerarBoletos, &QPushButton::clicked, this, [this] { btnGerarBoletosClick(); });
    connect(btnDiretorio, &QPushButton::clicked, this, [this] { btnDiretorioClick(); });
    connect(btnAjustarLayout, &QPushButton::clicked, this, [this] { btnAjustarLayoutClick(); });
    // The payment conditions are looked up per branch, so another branch needs a new list.
    connect(cbbFilial, &QComboBox::currentIndexChanged, this, [this] { carregaCondicoes(); });
    // cellChanged also fires when the program fills the grid, not just after typing;
    // linhaEditada() tells the two apart by mostrando_.
    connect(grdBoletos, &QTableWidget::cellChanged, this,
            [this](int l, int c) { linhaEditada(l, c); });
    connect(chbDigitoGeral, &QCheckBox::toggled, this,
            [this](bool m) { opcaoDigitos(chbDigitoGeral, m); });
    connect(chbDigitoCampoLivre, &QCheckBox::toggled, this,
            [this](bool m) { opcaoDigitos(chbDigitoCampoLivre, m); });
}

// Starts the page afresh on every entry: test list, branches, customer, quantity, digit options,
// folder and progress bar. The preview option is the one input left as the user last set it.
void PaginaBoletosHomologacao::entra()
{
    boletos_->PreparaBoletosTeste();
    // Closing before opening runs the query again, so branches changed since the last entry are
    // picked up.
    filiais_->Close();
    filiais_->Open();
    // Clearing the combo and adding its first item would each fire currentIndexChanged and reload
    // the conditions. With the signals blocked, the explicit carregaCondicoes() below does it
    // once, for the branch that ends up selected.
    cbbFilial->blockSignals(true);
    cbbFilial->clear();
    for (filiais_->First(); !filiais_->Eof(); filiais_->Next()) {
        const int codigo = filiais_->FieldByName(u"COD_DIV"_s).AsInteger();
        // The "00" is a fixed prefix, not padding: code 3 shows as "003-" and code 12 as "0012-",
        // each followed by the name. The plain number travels as item data, which pedido() and
        // carregaCondicoes() read; the e-mail page cuts the name out after the first hyphen.
        cbbFilial->addItem(u"00"_s + QString::number(codigo) + u"-"_s +
                               filiais_->FieldByName(u"RAZAO_SOCIAL"_s).AsString().trimmed(),
                           codigo);
    }
    cbbFilial->blockSignals(false);
    carregaCondicoes();
    edtCodCli->clear();
    edtNomeCli->clear();
    edtQuantidade->clear();
    // Unticking a box through its toggled signal would run opcaoDigitos(), which can show a
    // message; entering the page must not do that.
    chbDigitoGeral->blockSignals(true);
    chbDigitoCampoLivre->blockSignals(true);
    chbDigitoGeral->setChecked(false);
    chbDigitoCampoLivre->setChecked(false);
    chbDigitoGeral->blockSignals(false);
    chbDigitoCampoLivre->blockSignals(false);
    edtDiretorio->setText(CampoCarteiraTeste(db_, carteira_, "DIRARQBOLETOSHTML"));
    // A range of 0 to 1 at value 0 draws an empty bar, whereas 0 to 0 would make Qt show its busy
    // animation. The show() below undoes the hide() in sai().
    pbBoletos->setRange(0, 1);
    pbBoletos->setValue(0);
    pbBoletos->show();
    btnGerarBoletos->setEnabled(true);
    mostraLinhas();
}

void PaginaBoletosHomologacao::carregaCondicoes()
{
    // Cleared before the lookup, so if that fails the combo stays empty and pedido() sends
    // condition 0 rather than one that belongs to another branch.
    cbbCondPagto->clear();
    const int filial = cbbFilial->currentData().toInt();
    try {
        for (const auto &c : CondicoesBoletoTeste(db_, carteira_, filial))
            cbbCondPagto->addItem(c.second, c.first);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
    }
}

void PaginaBoletosHomologacao::btnPesqCliClick()
{
    // Two paths share this handler. A positive code is looked up directly; an empty or zero code
    // opens the customer search, whose callback writes the chosen code and calls this method again
    // to take the lookup path.
    const int codigo = edtCodCli->text().trimmed().toInt();
    if (codigo <= 0) {
        // the chosen customer comes back through the search window's callback
        ui::ModoAbertura modo;
        auto *janela =
            qobject_cast<sales::TF_conCliente *>(ui::windowOpener().open(u"TF_conCliente"_s, modo));
        // Null when the opener gives no window or one of another class; the click then ends here.
        if (!janela)
            return;
        // The search window can outlive this page, so the callback holds a guarded pointer and
        // does nothing once the page is gone.
        QPointer<PaginaBoletosHomologacao> eu(this);
        janela->DefineAoCarregarCliente([eu](int escolhido) {
            if (!eu)
                return;
            eu->edtCodCli->setText(QString::number(escolhido));
            eu->btnPesqCliClick();
        });
        return;
    }
    try {
        const auto nome = NomeClienteBoletoTeste(db_, carteira_.empresa, codigo);
        // An empty result means that the company has no such customer, and both fields are
        // cleared. A database error goes to the catch instead and leaves the fields as they were.
        if (!nome) {
            MensagemSistema(u"Cliente não encontrado!"_s, u"I"_s);
            edtCodCli->clear();
            edtNomeCli->clear();
            edtCodCli->setFocus();
            return;
        }
        edtNomeCli->setText(*nome);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao pesquisar o cliente! Msg.Original: "_s + errorMessage(e), u"E"_s);
    }
}

PedidoBoletosTeste PaginaBoletosHomologacao::pedido() const
{
    // A snapshot of the inputs for one call of BoletosTeste. Empty number fields and an empty
    // condition list become 0, and nothing is validated here.
    PedidoBoletosTeste p;
    p.cliente = edtCodCli->text().trimmed().toInt();
    p.nomeCliente = edtNomeCli->text();
    p.filial = cbbFilial->currentData().toInt();
    p.condicao = cbbCondPagto->currentIndex() < 0 ? 0 : cbbCondPagto->currentData().toInt();
    p.quantidade = edtQuantidade->text().trimmed().toInt();
    p.pasta = edtDiretorio->text();
    p.preview = chbPreview->isChecked();
    p.digitoGeral = chbDigitoGeral->isChecked();
    p.digitoCampoLivre = chbDigitoCampoLivre->isChecked();
    return p;
}

void PaginaBoletosHomologacao::foco(CampoBoletosTeste campo)
{
    // Turns the field that BoletosTeste asks to have corrected into keyboard focus. For the
    // customer the search button gets it, and Nenhum leaves the focus where it is.
    switch (campo) {
    case CampoBoletosTeste::Nenhum:
        break;
    case CampoBoletosTeste::Cliente:
        btnPesqCli->setFocus();
        break;
    case CampoBoletosTeste::Condicao:
        cbbCondPagto->setFocus();
        break;
    case CampoBoletosTeste::Quantidade:
        edtQuantidade->setFocus();
        break;
    case CampoBoletosTeste::Pasta:
        edtDiretorio->setFocus();
        break;
    case CampoBoletosTeste::Grade:
        grdBoletos->setFocus();
        break;
    }
}

void PaginaBoletosHomologacao::btnAdicionarClick()
{
    // Returns the field that stopped the request, or Nenhum. The grid is redrawn in either case,
    // so it keeps matching the list.
    const CampoBoletosTeste campo = boletos_->Adiciona(pedido());
    mostraLinhas();
    if (campo != CampoBoletosTeste::Nenhum) {
        foco(campo);
        return;
    }
    // Puts the cursor on the value of the first row, column 6, ready to be typed over.
    if (grdBoletos->rowCount() > 0)
        grdBoletos->setCurrentCell(0, kColunaValorTeste);
    grdBoletos->setFocus();
}

void PaginaBoletosHomologacao::btnRemoverClick()
{
    // The grid row doubles as the list index, because mostraLinhas() fills the rows in list order.
    // It is -1 when the grid has no current cell.
    if (boletos_->Remove(grdBoletos->currentRow()))
        mostraLinhas();
}

void PaginaBoletosHomologacao::btnGerarBoletosClick()
{
    // Disabled until the run ends, so a second click cannot start another generation.
    btnGerarBoletos->setEnabled(false);
    Q_EMIT mensagemStatus(u"Por favor, aguarde enquanto geramos seus boletos..."_s);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CampoBoletosTeste campo = CampoBoletosTeste::Nenhum;
    // campo receives the field to correct. In the progress callback the range is set before the
    // value, because QProgressBar ignores a value outside its current range.
    const bool ok = boletos_->GeraBoletos(pedido(), &campo, [this](int posicao, int maximo) {
        pbBoletos->setRange(0, maximo);
        pbBoletos->setValue(posicao);
    });
    QApplication::restoreOverrideCursor();
    Q_EMIT mensagemStatus(QString());
    btnGerarBoletos->setEnabled(true);
    // Redrawn whatever the outcome: a row that has gained a boleto must lose its editable cells.
    mostraLinhas();
    foco(campo);
    // Sent last, after the cursor, button and grid are back to normal, and only for a successful
    // run.
    if (ok)
        Q_EMIT boletosGerados();
}

void PaginaBoletosHomologacao::btnDiretorioClick()
{
    ui::PedidoArquivo p;
    p.tipo = ui::PedidoArquivo::Tipo::Pasta;
    p.titulo = u"Diretório para gravação dos boletos"_s;
    p.inicio = edtDiretorio->text();
    const QString pasta = ui::EscolheArquivo(p);
    // An empty path means that nothing was chosen, and the current folder stays.
    if (!pasta.isEmpty())
        edtDiretorio->setText(pasta);
}

void PaginaBoletosHomologacao::btnAjustarLayoutClick()
{
    // The wallet's own layout file, or the standard model when it names none. The edited layout is
    // written back to this same path, so a wallet without its own file changes the standard model.
    QString arquivo = CampoCarteiraTeste(db_, carteira_, "DIR_IMPRESSAO_ACBR");
    try {
        if (arquivo.isEmpty())
            arquivo = collection::ArquivoModeloBoletoPadrao();
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw Error(u"Não foi possível abrir o layout do boleto: "_s + arquivo);
        const report::ReportTemplate modelo =
            report::templateFromText(QString::fromUtf8(f.readAll()));
        // The whole text has been read by now; closing the file keeps it from being held open
        // while the designer is up and lets the save below replace it.
        f.close();
        report::ReportDesigner designer(modelo, u":: Layout do Boleto ::"_s, {}, this);
        designer.setObjectName(u"frmDesignerBoleto"_s);
        designer.exec();
        if (!designer.saveRequested())
            return;
        // QSaveFile writes to a temporary file and replaces the target at commit(), so a write
        // that fails halfway leaves the old layout intact.
        QSaveFile saida(arquivo);
        if (!saida.open(QIODevice::WriteOnly) ||
            saida.write(report::templateToText(designer.design()).toUtf8()) < 0 || !saida.commit())
            throw Error(u"Não foi possível gravar o layout do boleto: "_s + arquivo);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
    }
}

void PaginaBoletosHomologacao::mostraLinhas()
{
    // setItem() emits cellChanged for the cells it fills. Without this flag linhaEditada() would
    // treat them as user edits and call back into this method while it is still drawing.
    mostrando_ = true;
    const QList<LinhaBoletoTeste> &linhas = boletos_->Linhas();
    grdBoletos->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaBoletoTeste &l = linhas.at(i);
        // The order of these texts must follow kColunasBoletosTeste. A TITULO of 0 shows as a
        // blank cell.
        const QStringList textos{
            QString::number(l.COD_DIV),          l.TITULO ? QString::number(l.TITULO) : QString(),
            QString::number(l.COD_CLI),          QString::number(l.COD_PAGTO),
            l.DATA.toString(u"dd/MM/yyyy"_s),    l.DATA_VENCIMENTO.toString(u"dd/MM/yyyy"_s),
            formatFloat(u"#,##0.00"_s, l.VALOR), l.BOLETO};
        for (int c = 0; c < textos.size(); ++c) {
            auto *item = new QTableWidgetItem(textos.at(c));
            // The due date and the value can be changed while the row has no boleto; once BOLETO
            // is filled the whole row is locked, so the grid cannot drift from the boleto already
            // made.
            const bool editavel = (c == kColunaVencimentoTeste || c == kColunaValorTeste) &&
                                  l.BOLETO.trimmed().isEmpty();
            if (!editavel)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c == kColunaValorTeste)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The grid takes ownership of the item and deletes the one it replaces, so an item
            // pointer must not be kept across a redraw.
            grdBoletos->setItem(i, c, item);
        }
    }
    mostrando_ = false;
}

void PaginaBoletosHomologacao::linhaEditada(int linha, int coluna)
{
    // Ignores the program's own filling and rows outside the list.
    if (mostrando_ || linha < 0 || linha >= boletos_->Linhas().size())
        return;
    // A reference into the BoletosTeste list: the edit changes the row that the generation later
    // reads, not a copy.
    LinhaBoletoTeste &l = boletos_->Linhas()[linha];
    const QString texto = grdBoletos->item(linha, coluna)->text().trimmed();
    if (coluna == kColunaValorTeste) {
        l.VALOR = TextoParaValor(texto);
    } else if (coluna == kColunaVencimentoTeste) {
        // Text that is not a real date in this format, such as 30 February, is dropped: the row
        // keeps its old due date and the redraw below puts it back in the cell.
        const QDate d = QDate::fromString(texto, u"dd/MM/yyyy"_s);
        if (d.isValid())
            l.DATA_VENCIMENTO = d;
    }
    // Shows the stored data again, so a typed value reappears in the grid's own number format.
    mostraLinhas();
}

void PaginaBoletosHomologacao::opcaoDigitos(QCheckBox *caixa, bool marcada)
{
    // The check runs only when a box is being ticked. On refusal the box is unticked with its
    // signals blocked, since toggled would otherwise re-enter this method, and marcada is brought
    // into line with the box for the test below.
    if (marcada && !boletos_->ValidaFuncaoDigitos()) {
        caixa->blockSignals(true);
        caixa->setChecked(false);
        caixa->blockSignals(false);
        marcada = false;
    }
    if (caixa == chbDigitoCampoLivre && !marcada)
        MensagemSistema(u"Existem bancos para os quais esta funcionalidade não é suportada.\r"
                        "Exemplo para utilização: Caixa Econômica."_s,
                        u"I"_s);
}

bool PaginaBoletosHomologacao::podeAvancar()
{
    // Nenhum means that the wizard may leave the page; any other answer keeps it here with the
    // focus on the field concerned.
    const CampoBoletosTeste campo = boletos_->PodeAvancar();
    foco(campo);
    if (campo != CampoBoletosTeste::Nenhum)
        return false;
    grdBoletos->setCurrentCell(0, 0);
    return true;
}

DadosHomologacao PaginaBoletosHomologacao::dados() const
{
    // Gathers what the later pages need from this one. nomeBanco is not set here, although
    // itemBanco() puts it into the bank text on the remittance and return pages.
    DadosHomologacao d;
    d.textoFilial = cbbFilial->currentText();
    const QList<LinhaBoletoTeste> &linhas = boletos_->Linhas();
    // The first row's DATA stands for the whole test: the remittance page uses it as both the
    // start and the end of its search period. An empty list gives a null date.
    d.dataTeste = linhas.isEmpty() ? QDate() : linhas.first().DATA;
    d.pastaBoletos = edtDiretorio->text();
    d.nomeArquivoBoletos = NomeArquivoBoletos(linhas);
    d.preview = chbPreview->isChecked();
    return d;
}

void PaginaBoletosHomologacao::sai()
{
    pbBoletos->hide();
}

// --- the pages with the collection windows ---

PaginaJanelasHomologacao::PaginaJanelasHomologacao(db::Database &db, CarteiraTeste carteira,
                                                   QWidget *parent)
    : QWidget(parent), db_(db), carteira_(std::move(carteira))
{
    // the embedded windows may be taller than the wizard leaves them: they scroll
    auto *externo = new QVBoxLayout(this);
    externo->setContentsMargins(0, 0, 0, 0);
    auto *rolagem = nomePagina(new QScrollArea(this), u"scbJanelas"_s);
    // Lets the content widget grow with the scroll area instead of staying at its own size hint;
    // scroll bars appear when the embedded windows need more room.
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    conteudo_ = new QWidget(rolagem);
    rolagem->setWidget(conteudo_);
    externo->addWidget(rolagem);
    layout_ = new QVBoxLayout(conteudo_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

QList<QWidget *> PaginaJanelasHomologacao::janelas() const
{
    // The guarded pointers turn null when a window is destroyed elsewhere, so only living windows
    // are returned.
    QList<QWidget *> r;
    for (const QPointer<QWidget> &j : janelas_)
        if (j)
            r.append(j.data());
    return r;
}

void PaginaJanelasHomologacao::limpa()
{
    // Deleting a null pointer does nothing, so windows already gone need no test. The entry
    // methods call this first; otherwise each visit would add another set of windows to the
    // layout. central_ becomes null by itself once its window is deleted.
    for (const QPointer<QWidget> &j : std::as_const(janelas_))
        delete j.data();
    janelas_.clear();
    delete central_.data();
}

QWidget *PaginaJanelasHomologacao::embute(const QString &classe, const QStringList &escondidos)
{
    // Created by class name. When no form comes back the user is told and the caller gets null,
    // which the methods that fill the windows accept.
    QWidget *w = CriaFormPorNome(classe);
    if (!w) {
        MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
        return nullptr;
    }
    invocaJanela(w, "UsaNoAssistente");
    // the page owns it: it lives until the page is entered again or the wizard closes
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    // The Qt::Widget flag turns a window of its own into a plain child drawn inside the page.
    // Changing the parent also hides it, hence the show() further down.
    w->setParent(conteudo_, Qt::Widget);
    layout_->addWidget(w, 1);
    // Names that the window does not have are passed over.
    for (const QString &nome : escondidos)
        if (auto *c = w->findChild<QWidget *>(nome))
            c->hide();
    janelas_.append(w);
    w->show();
    return w;
}

QWidget *PaginaJanelasHomologacao::abreCentral(int aba)
{
    // by class name: the collection centre lives in a module that builds on this one
    QWidget *c = CriaFormPorNome(u"TfrmGerCobEscr"_s);
    // Prepares the centre on one tab, 0 for the remittance and 1 for the return, without showing
    // it. The caller fills in its fields and then calls mostraCentral().
    if (!c) {
        MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
        return nullptr;
    }
    // released when the page is entered again, or with the wizard
    c->setAttribute(Qt::WA_DeleteOnClose, false);
    // Keeps it a separate window, but as a child of the wizard's window, so that it is destroyed
    // together with it.
    c->setParent(window(), c->windowFlags() | Qt::Window);
    central_ = c;
    // its opening set-up first, so the presets below are not reset when it shows
    invocaJanela(c, "FormShow");
    if (auto *abas = filhoJanela<QTabWidget>(c, "pgcPrincipal")) {
        // QTabWidget signals a change only when the index really changes. If the wanted tab is
        // already current, its change handler is run by hand, so the tab is prepared in both
        // cases.
        const bool muda = abas->currentIndex() != aba;
        abas->setCurrentIndex(aba);
        if (!muda)
            invocaJanela(c, "pgcPrincipalChange");
        // The tab of the other direction and the audit tab are hidden, which keeps the user on the
        // step in hand: for aba 0 that leaves out tbsRetorno.
        const char *outra = aba == 0 ? "tbsRetorno" : "tbsRemessa";
        for (const char *nome : {outra, "tbsAuditoria"})
            if (auto *w = filhoJanela<QWidget>(c, nome))
                abas->setTabVisible(abas->indexOf(w), false);
    }
    return c;
}

void PaginaJanelasHomologacao::mostraCentral()
{
    // Nothing to show when the centre could not be created; concluida is then not sent either.
    if (!central_)
        return;
    // concluida follows once this call returns. It reports the end of the visit, not that a file
    // was produced.
    ui::ExibeFormModal(central_);
    Q_EMIT concluida();
}

QString PaginaJanelasHomologacao::itemCarteira() const
{
    // Wallet 17 described as "Simples" gives "17-Simples". The description is read from the wallet
    // on each call.
    return carteira_.carteira + u"-"_s + CampoCarteiraTeste(db_, carteira_, "DESCRICAO");
}

QString PaginaJanelasHomologacao::itemBanco(const DadosHomologacao &d) const
{
    return carteira_.banco + u"-"_s + d.nomeBanco;
}

// --- page 11 ---

PaginaRemessaHomologacao::PaginaRemessaHomologacao(db::Database &db, CarteiraTeste carteira,
                                                   QWidget *parent)
    : PaginaJanelasHomologacao(db, std::move(carteira), parent)
{
    setObjectName(u"pgRemessaHomologacao"_s);
}

void PaginaRemessaHomologacao::entra(const DadosHomologacao &d)
{
    limpa();
    // The engine is read on each entry, so a change made to the wallet in the meantime takes
    // effect on the next visit.
    if (collection::LeTipoMotorBoleto(CampoCarteiraTeste(db_, carteira_, "TIPO_IMPRESSAO")) ==
        collection::TipoMotorBoleto::CobreBem) {
        // Two windows share the page, file generation first and composition below it. btnFechar is
        // hidden because the first window belongs to the page and is not closed on its own.
        PreencheGeracaoRemessa(
            embute(u"TfrmGrcArqRemessa"_s, {u"stbGrcArqRemessa"_s, u"btnFechar"_s}), d);
        PreencheComposicaoCobranca(embute(u"TfrmCompCobranca"_s, {}), d);
        return;
    }
    // Both calls cope with a centre that was not created: the first returns on null and the second
    // tests central_, which limpa() has emptied.
    PreencheCentralRemessa(abreCentral(0), d);
    mostraCentral();
}

void PaginaRemessaHomologacao::PreencheGeracaoRemessa(QWidget *w, const DadosHomologacao &d)
{
    if (!w)
        return;
    // One-item combos and a read-only bank tie the window to the wallet under test.
    itemUnico(filhoJanela<QComboBox>(w, "cbbFilial"), d.textoFilial);
    if (auto *banco = filhoJanela<QLineEdit>(w, "edtBanco")) {
        banco->setText(carteira_.banco);
        banco->setReadOnly(true);
    }
    itemUnico(filhoJanela<QComboBox>(w, "cbbCarCob"), itemCarteira());
}

void PaginaRemessaHomologacao::PreencheComposicaoCobranca(QWidget *w, const DadosHomologacao &d)
{
    if (!w)
        return;
    itemUnico(filhoJanela<QComboBox>(w, "cbbCmpFilial"), d.textoFilial);
    if (auto *banco = filhoJanela<QLineEdit>(w, "edtCmpBanco"))
        banco->setText(carteira_.banco);
    itemUnico(filhoJanela<QComboBox>(w, "cbbCmpCarteira"), itemCarteira());
    // Start and end are both the test date, so the search covers that single day. A null date
    // gives an empty text.
    for (const char *nome : {"mskCmpDatIni", "mskCmpDatFnl"})
        if (auto *data = filhoJanela<QLineEdit>(w, nome))
            data->setText(d.dataTeste.toString(u"dd/MM/yy"_s)); // the field's own mask
    if (auto *interna = filhoJanela<QCheckBox>(w, "chbBoletoEmitido"))
        interna->setChecked(CampoCarteiraTeste(db_, carteira_, "BANCO_EMI_BOL") == u"N"_s);
    // Runs the search, so the filter fields above must be filled before this point.
    invocaJanela(w, "btnCmpPesquisarClick");
    if (auto *banco = filhoJanela<QLineEdit>(w, "edtEnvBanco"))
        banco->setText(carteira_.banco);
    itemUnico(filhoJanela<QComboBox>(w, "cbbEnvCarteira"), itemCarteira());
}

void PaginaRemessaHomologacao::PreencheCentralRemessa(QWidget *c, const DadosHomologacao &d)
{
    if (!c)
        return;
    // Branch and bank go in before the portfolio, so they are already in place when its change
    // handler runs.
    itemUnico(filhoJanela<QComboBox>(c, "dblckFilialRemessa"), d.textoFilial);
    itemUnico(filhoJanela<QComboBox>(c, "cbbBanco"), itemBanco(d));
    // filling the portfolio runs the centre's portfolio change
    itemUnico(filhoJanela<QComboBox>(c, "cbbCarCob"), itemCarteira());
    // The e-mail page builds its attachment path with the same call, so both steps name the same
    // file.
    if (auto *arquivo = filhoJanela<QLineEdit>(c, "edtPathArqInt"))
        arquivo->setText(CaminhoArquivoRemessa(CampoCarteiraTeste(db_, carteira_, "DIRREMESSA")));
    for (const char *nome : {"wwdbdtDataIni", "wwdbdtDataFim"})
        if (auto *data = filhoJanela<QDateEdit>(c, nome))
            data->setDate(d.dataTeste);
    if (auto *interna = filhoJanela<QCheckBox>(c, "chbBoletoEmitido"))
        interna->setChecked(CampoCarteiraTeste(db_, carteira_, "BANCO_EMI_BOL") == u"N"_s);
    // Comes last, because the search works on the fields filled above.
    acionaJanela(c, "cxPesqClick", "cxPesq");
}

// --- page 13 ---

PaginaRetornoHomologacao::PaginaRetornoHomologacao(db::Database &db, CarteiraTeste carteira,
                                                   QWidget *parent)
    : PaginaJanelasHomologacao(db, std::move(carteira), parent)
{
    setObjectName(u"pgRetornoHomologacao"_s);
}

void PaginaRetornoHomologacao::entra(const DadosHomologacao &d)
{
    limpa();
    if (collection::LeTipoMotorBoleto(CampoCarteiraTeste(db_, carteira_, "TIPO_IMPRESSAO")) ==
        collection::TipoMotorBoleto::CobreBem) {
        // The captured window needs no test here: PreencheCapturaRetorno() returns at once on
        // null.
        PreencheCapturaRetorno(
            embute(u"TfrmCapArqRemessa"_s, {u"stbCapArqRemessa"_s, u"btnFechar"_s}));
        return;
    }
    QWidget *c = abreCentral(1);
    // No test on c is needed: filhoJanela() passes a null window through as null, and itemUnico()
    // ignores a null combo.
    itemUnico(filhoJanela<QComboBox>(c, "cbbBancoRet"), itemBanco(d));
    itemUnico(filhoJanela<QComboBox>(c, "cbbCarCobRet"), itemCarteira());
    mostraCentral();
}

void PaginaRetornoHomologacao::PreencheCapturaRetorno(QWidget *w)
{
    if (!w)
        return;
    if (auto *banco = filhoJanela<QLineEdit>(w, "edtBanCob")) {
        banco->setText(carteira_.banco);
        banco->setReadOnly(true);
    }
    itemUnico(filhoJanela<QComboBox>(w, "cbbCarCob"), itemCarteira());
    // Filling the combo from code moves no focus, so its exit handler would not run by itself. It
    // is called here, before the integration step that follows.
    invocaJanela(w, "cbbCarCobExit");
    invocaJanela(w, "btnIntegracaoClick");
}

// --- page 12 ---

PaginaEmailHomologacao::PaginaEmailHomologacao(db::Database &db, CarteiraTeste carteira,
                                               QWidget *parent)
    : QWidget(parent), db_(db), carteira_(std::move(carteira))
{
    setObjectName(u"pgEmailHomologacao"_s);
    auto *g = new QGridLayout(this);
    edtDe = nomePagina(new QLineEdit(this), u"edtDe"_s);
    edtPara = nomePagina(new QLineEdit(this), u"edtPara"_s);
    edtAssunto = nomePagina(new QLineEdit(this), u"edtAssunto"_s);
    mmoMensagem = nomePagina(new QPlainTextEdit(this), u"mmoMensagem"_s);
    chbEnviaBoletos =
        nomePagina(new QCheckBox(u"Envia boletos homologação"_s, this), u"chbEnviaBoletos"_s);
    chbEnviaRemessa = nomePagina(new QCheckBox(u"Envia remessa"_s, this), u"chbEnviaRemessa"_s);
    edtArqBoleto = nomePagina(new QLineEdit(this), u"edtArqBoleto"_s);
    edtArqRemessa = nomePagina(new QLineEdit(this), u"edtArqRemessa"_s);
    btnArqBoleto = botaoPagina(this, u"btnArqBoleto"_s, u"..."_s);
    btnArqRemessa = botaoPagina(this, u"btnArqRemessa"_s, u"..."_s);
    btnEnviarEmail = botaoPagina(this, u"btnEnviarEmail"_s, u"Enviar e-mail"_s);
    lblStatus = nomePagina(new QLabel(this), u"lblStatus"_s);
    g->addWidget(new QLabel(u"De"_s, this), 0, 0);
    g->addWidget(edtDe, 0, 1, 1, 2);
    g->addWidget(new QLabel(u"E-mail destinatário"_s, this), 1, 0);
    g->addWidget(edtPara, 1, 1, 1, 2);
    g->addWidget(notaPagina(this, u"(no caso de mais de um destinatário, separe os e-mails por"
                                  " vírgula)"_s),
                 2, 1, 1, 2);
    g->addWidget(new QLabel(u"Assunto"_s, this), 3, 0);
    g->addWidget(edtAssunto, 3, 1, 1, 2);
    g->addWidget(new QLabel(u"Mensagem"_s, this), 4, 0);
    g->addWidget(mmoMensagem, 4, 1, 1, 2);
    g->addWidget(chbEnviaBoletos, 5, 0);
    g->addWidget(edtArqBoleto, 5, 1);
    g->addWidget(btnArqBoleto, 5, 2);
    g->addWidget(chbEnviaRemessa, 6, 0);
    g->addWidget(edtArqRemessa, 6, 1);
    g->addWidget(btnArqRemessa, 6, 2);
    g->addWidget(lblStatus, 7, 0, 1, 2);
    g->addWidget(btnEnviarEmail, 7, 2);
    g->setColumnStretch(1, 1);
    g->setRowStretch(4, 1);
    connect(btnEnviarEmail, &QPushButton::clicked, this, [this] { btnEnviarEmailClick(); });
    connect(btnArqBoleto, &QPushButton::clicked, this, [this] { btnArqBoletoClick(); });
    connect(btnArqRemessa, &QPushButton::clicked, this, [this] { btnArqRemessaClick(); });
}

void PaginaEmailHomologacao::entra(const DadosHomologacao &d)
{
    // The sender defaults to the branch name, the part after the first hyphen: "003-Loja Norte"
    // gives "Loja Norte", and later hyphens are kept. Text without a hyphen leaves the field
    // empty.
    const qsizetype traco = d.textoFilial.indexOf(u'-');
    edtDe->setText(traco < 0 ? QString() : d.textoFilial.mid(traco + 1));
    edtPara->clear();
    edtAssunto->setText(u"Homologação de Carteira de Cobrança"_s);
    mmoMensagem->setPlainText(u"Prezado(s),\n\nSegue em anexo arquivos para homologação da"
                              " Carteira de Cobrança.\n\nObrigado."_s);
    chbEnviaBoletos->setChecked(true);
    chbEnviaRemessa->setChecked(true);
    const collection::TipoMotorBoleto tipo =
        collection::LeTipoMotorBoleto(CampoCarteiraTeste(db_, carteira_, "TIPO_IMPRESSAO"));
    // A full PDF path is proposed only when the boletos were generated without preview by the ACBr
    // or Ry engine. In the other cases the field holds just the folder, and the user picks the
    // file.
    const bool pdf = !d.preview && (tipo == collection::TipoMotorBoleto::ACBr ||
                                    tipo == collection::TipoMotorBoleto::Ry);
    edtArqBoleto->setText(pdf ? QDir(d.pastaBoletos).filePath(d.nomeArquivoBoletos + u".pdf"_s)
                              : d.pastaBoletos);
    // the centre writes REMESSA.TXT into the folder, whichever way the folder ends
    edtArqRemessa->setText(CaminhoArquivoRemessa(CampoCarteiraTeste(db_, carteira_, "DIRREMESSA")));
    defineStatus(QString());
}

void PaginaEmailHomologacao::defineStatus(const QString &texto)
{
    // The same text goes to the stored status, the page's label and the wizard's listeners, so the
    // three stay in step.
    status_ = texto;
    lblStatus->setText(texto);
    Q_EMIT mensagemStatus(texto);
}

void PaginaEmailHomologacao::btnEnviarEmailClick()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    EmailHomologacao e;
    e.empresa = carteira_.empresa;
    e.usuario = usuario.userCode;
    e.remetente = edtDe->text();
    e.destinatarios = edtPara->text();
    e.assunto = edtAssunto->text();
    // The editor returns lines ending in a bare line feed; the message is sent with CR LF.
    e.mensagem = mmoMensagem->toPlainText().replace(u'\n', u"\r\n"_s);
    e.enviaBoletos = chbEnviaBoletos->isChecked();
    e.enviaRemessa = chbEnviaRemessa->isChecked();
    e.arquivoBoletos = edtArqBoleto->text();
    e.arquivoRemessa = edtArqRemessa->text();
    // The check names one field at a time. Each case but Nenhum returns before anything is sent,
    // with the focus on the field to correct; Usuario has no field on this page, so it just
    // returns.
    switch (ValidaDadosEmail(db_, e)) {
    case CampoEmail::Nenhum:
        break;
    case CampoEmail::Usuario:
        return;
    case CampoEmail::Remetente:
        edtDe->setFocus();
        return;
    case CampoEmail::Destinatarios:
        edtPara->setFocus();
        return;
    case CampoEmail::Assunto:
        edtAssunto->setFocus();
        return;
    case CampoEmail::Mensagem:
        mmoMensagem->setFocus();
        return;
    case CampoEmail::Opcoes:
        chbEnviaBoletos->setFocus();
        return;
    case CampoEmail::ArquivoBoletos:
        edtArqBoleto->setFocus();
        return;
    case CampoEmail::ArquivoRemessa:
        edtArqRemessa->setFocus();
        return;
    }
    defineStatus(u"Aguarde, enviando e-mail..."_s);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the status label and the wait cursor appear before the send keeps this thread busy.
    QApplication::processEvents();
    QString status;
    const bool ok = EnviaEmailHomologacao(db_, e, status);
    QApplication::restoreOverrideCursor();
    // The send fills in status, and it is shown after success and failure alike; emailEnviado
    // follows only on success.
    defineStatus(status);
    if (ok)
        Q_EMIT emailEnviado();
}

void PaginaEmailHomologacao::btnArqBoletoClick()
{
    ui::PedidoArquivo p;
    p.titulo = u"Arquivo de boleto"_s;
    p.inicio = edtArqBoleto->text();
    p.filtro = u"PDF (*.pdf)"_s;
    const QString arquivo = ui::EscolheArquivo(p);
    if (!arquivo.isEmpty())
        edtArqBoleto->setText(arquivo);
}

void PaginaEmailHomologacao::btnArqRemessaClick()
{
    // No filter is set, unlike for the boleto, so the picker is not limited to one file type.
    ui::PedidoArquivo p;
    p.titulo = u"Arquivo de remessa"_s;
    p.inicio = edtArqRemessa->text();
    const QString arquivo = ui::EscolheArquivo(p);
    if (!arquivo.isEmpty())
        edtArqRemessa->setText(arquivo);
}

} // namespace tarvo::receivables
