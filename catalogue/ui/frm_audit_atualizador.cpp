/*
 * Shows the log of fiscal updates in two tabs: a search page listing log entries, and a record
 * page with the fields and changed products of one entry. A search puts its result in entradas_,
 * and preencheEntradas redraws the grid from it, storing in each row its index in entradas_.
 * Opening the record tab runs AbreRegistro, which uses that index to find the entry and then loads
 * its items into itens_. Both grids are sorted through a separate data role, so numbers and dates
 * keep their real order. The entries grid can also be exported, and its column layout is saved and
 * restored.
 */
#include "catalogue/ui/frm_audit_atualizador.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/registry_store.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/window_frame.h"
#include "framework/ui/window_opener.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::catalogue {

namespace {

const QColor kLinhaAlternada(218, 218, 218);
// Role for the sort value. It is one above Qt::UserRole because that role already holds the
// entry's index in the first column of the entries grid.
constexpr int kPapelOrdem = Qt::UserRole + 1;

QString u8(const char *texto)
{
    return QString::fromUtf8(texto);
}

// Name under which the layout is stored. Saving and loading both take it from here; changing it
// makes layouts already saved go unread.
QString layoutEntradas()
{
    return QStringLiteral("frmAuditoriaAtualizacaoFiscalProdutos.grdEntradas");
}

// Keeps the typed value beside the displayed text. As text "10" sorts before "9"; with the number
// in the sort role 9 comes first, and dates sort by time and not by their day digits.
QStandardItem *celula(const QVariant &valor, const QString &texto)
{
    auto *item = new QStandardItem(texto);
    item->setEditable(false);
    item->setData(valor, kPapelOrdem);
    return item;
}

// Gives both grids the same look and behaviour: whole rows, one at a time, read only.
void preparaGrade(QTableView *grade)
{
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setAlternatingRowColors(true);
    QPalette paleta = grade->palette();
    paleta.setColor(QPalette::AlternateBase, kLinhaAlternada);
    grade->setPalette(paleta);
    // Makes the header send sectionClicked. The view's own sorting stays off, so that ordenaColuna
    // decides which columns sort and how; the arrow stays hidden until it has sorted once.
    grade->horizontalHeader()->setSectionsClickable(true);
    grade->horizontalHeader()->setSortIndicatorShown(false);
    grade->verticalHeader()->setVisible(false);
}

// Yields an invalid QDate when the text is not a complete, existing date: an untouched mask leaves
// just the slashes, and 31/02/2024 does not exist. The caller passes that invalid date on as it
// is.
QDate dataDigitada(const QLineEdit *campo)
{
    return QDate::fromString(campo->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Finds the window by the same string that the constructor registers and the destructor withdraws;
// the three must stay identical.
TfrmAuditoriaAtualizacaoFiscalProdutos *frmAuditoriaAtualizacaoFiscalProdutos()
{
    return ui::instanciaUnica<TfrmAuditoriaAtualizacaoFiscalProdutos>(
        QStringLiteral("TfrmAuditoriaAtualizacaoFiscalProdutos"));
}

// Opens the window on the application's connection and current company; the other constructor lets
// the caller choose both.
TfrmAuditoriaAtualizacaoFiscalProdutos::TfrmAuditoriaAtualizacaoFiscalProdutos(QWidget *parent)
    : TfrmAuditoriaAtualizacaoFiscalProdutos(db::TRyApplicationContext::ADOConnection(),
                                             db::currentCompany(), parent)
{
}

TfrmAuditoriaAtualizacaoFiscalProdutos::TfrmAuditoriaAtualizacaoFiscalProdutos(db::Database &db,
                                                                               int empresa,
                                                                               QWidget *parent)
    : QDialog(parent), db_(db), empresa_(empresa)
{
    setObjectName(QStringLiteral("frmAuditoriaAtualizacaoFiscalProdutos"));
    setWindowTitle(u8(":: Auditoria de Atualização de Fiscal de Produtos ::"));
    // Closing the window deletes it, so it must be created with new, and a pointer kept by a
    // caller is no longer valid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    ui::registraInstanciaUnica(QStringLiteral("TfrmAuditoriaAtualizacaoFiscalProdutos"), this);

    // Held as a replaceable function, so the file choice can be supplied by other code. This
    // default suggests the given name in the user's home folder; Exportar treats an empty path as
    // a cancelled choice.
    escolheArquivoExportacao = [](const QString &sugerido) {
        return ui::EscolheArquivo(
            {ui::PedidoArquivo::Tipo::Salvar, QStringLiteral("Exportar"), homePath(sugerido), {}});
    };
    // Runs last in the constructor, once the object has its name and its database settings. It
    // builds widgets but loads no entries; that waits for the first show.
    montaTela();
}

// Withdraws this window from the registry of single instances, so a later lookup does not return a
// deleted object.
TfrmAuditoriaAtualizacaoFiscalProdutos::~TfrmAuditoriaAtualizacaoFiscalProdutos()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmAuditoriaAtualizacaoFiscalProdutos"), this);
}

// Creates all the widgets and connections. Most are made without a parent and receive one when
// their layout or tab is attached.
void TfrmAuditoriaAtualizacaoFiscalProdutos::montaTela()
{
    auto *layout = new QVBoxLayout(this);
    pgcPrincipal = new QTabWidget(this);
    layout->addWidget(pgcPrincipal, 1);

    // Search page.
    tbsPesquisa = new QWidget;
    auto *pesquisa = new QVBoxLayout(tbsPesquisa);
    auto *opcoes = new QGroupBox(QStringLiteral("Pesquisar por"));
    auto *opcoesLayout = new QHBoxLayout(opcoes);
    rdbId = new QRadioButton(QStringLiteral("ID"));
    rdbData = new QRadioButton(QStringLiteral("Data"));
    rdbUsuario = new QRadioButton(u8("Usuário"));
    rdbOperacao = new QRadioButton(u8("Operação"));
    // Checked before the connections below on purpose: toggled would otherwise call opcaoAlterada
    // at once, and that method touches search fields that do not exist yet.
    rdbId->setChecked(true);
    for (QRadioButton *r : {rdbId, rdbData, rdbUsuario, rdbOperacao}) {
        opcoesLayout->addWidget(r);
        // A change of option emits toggled twice, once for the radio that goes off and once for
        // the one that goes on. Reacting only to the second runs opcaoAlterada once per change.
        connect(r, &QRadioButton::toggled, this, [this](bool ligado) {
            if (ligado)
                opcaoAlterada();
        });
    }
    pesquisa->addWidget(opcoes);

    auto *linha = new QHBoxLayout;
    edtPesquisa = new QLineEdit;
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->installEventFilter(this);
    chkPorSemelhanca = new QCheckBox(u8("Por Semelhança"));
    chkPorSemelhanca->setChecked(true);
    chkTodos = new QCheckBox(QStringLiteral("Todos os registros"));
    edtDataDe = new QLineEdit;
    edtDataAte = new QLineEdit;
    for (QLineEdit *d : {edtDataDe, edtDataAte}) {
        // The mask fixes the slashes and the digit places, but does not check that the date
        // exists; dataDigitada does that when the search runs.
        d->setInputMask(QStringLiteral("99/99/9999;_"));
        d->setMaximumWidth(110);
    }
    btnPesquisarData = new QPushButton(QStringLiteral("Pesquisar"));
    cbbOperacao = new QComboBox;
    // Index 0 is "Todas" and means no filter. The other items carry the caption of the operation,
    // and Pesquisar sends that text as the criterion. The items are added before the signal is
    // connected, so this causes no search.
    cbbOperacao->addItems({QStringLiteral("Todas"),
                           legendaOperacaoFiscal(OperacaoFiscal::CriarNova),
                           legendaOperacaoFiscal(OperacaoFiscal::Copiar),
                           legendaOperacaoFiscal(OperacaoFiscal::Atualizar)});
    linha->addWidget(edtPesquisa, 1);
    linha->addWidget(edtDataDe);
    linha->addWidget(edtDataAte);
    linha->addWidget(btnPesquisarData);
    linha->addWidget(cbbOperacao, 1);
    linha->addWidget(chkPorSemelhanca);
    linha->addWidget(chkTodos);
    pesquisa->addLayout(linha);

    grdEntradas = new QTableView;
    grdEntradas->setObjectName(QStringLiteral("grdEntradas"));
    preparaGrade(grdEntradas);
    grdEntradas->installEventFilter(this);
    modeloEntradas_ = new QStandardItemModel(this);
    // Without this the model would sort by the displayed text and ignore the typed values set by
    // celula.
    modeloEntradas_->setSortRole(kPapelOrdem);
    // These titles must follow the order in which preencheEntradas builds its cells. The first
    // four columns are also the sortable ones, which the header handler counts by position.
    modeloEntradas_->setHorizontalHeaderLabels(
        {QStringLiteral("Id"), QStringLiteral("Data"), u8("Usuário"), u8("Operação"),
         QStringLiteral("Passo 3 Filtro 1"), QStringLiteral("Passo 3 Filtro 2")});
    grdEntradas->setModel(modeloEntradas_);
    pesquisa->addWidget(grdEntradas, 1);
    pgcPrincipal->addTab(tbsPesquisa, QStringLiteral("&Pesquisa"));

    // Searches on each keystroke. textEdited answers to the user's typing only, so the clear() in
    // opcaoAlterada does not start a search. Emptying the field by hand starts none either, and
    // the last result stays in view.
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this](const QString &texto) {
        if (!texto.trimmed().isEmpty())
            Pesquisar();
    });
    // Repeats the search under the new matching rule, but only when there is a text to match.
    connect(chkPorSemelhanca, &QCheckBox::toggled, this, [this] {
        if (!edtPesquisa->text().trimmed().isEmpty())
            Pesquisar();
    });
    connect(chkTodos, &QCheckBox::toggled, this, [this] { todosAlterado(); });
    connect(btnPesquisarData, &QPushButton::clicked, this, [this] { Pesquisar(); });
    // This signal also follows changes made from code, so the test lets a search run only while
    // the operation option is the chosen one.
    connect(cbbOperacao, &QComboBox::currentIndexChanged, this, [this] {
        if (rdbOperacao->isChecked())
            Pesquisar();
    });
    connect(grdEntradas->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) {
                // The two summaries are memos: not sortable.
                if (coluna < 4)
                    ordenaColuna(grdEntradas, modeloEntradas_, coluna);
            });

    // Record page.
    tbsRegistro = new QWidget;
    auto *registro = new QVBoxLayout(tbsRegistro);
    auto *campos = new QFormLayout;
    dbeId = new QLineEdit;
    dbeData = new QLineEdit;
    dbeUsuario = new QLineEdit;
    dbeOperacao = new QLineEdit;
    memFiltro1 = new QPlainTextEdit;
    memFiltro2 = new QPlainTextEdit;
    for (QLineEdit *e : {dbeId, dbeData, dbeUsuario, dbeOperacao})
        e->setReadOnly(true);
    for (QPlainTextEdit *m : {memFiltro1, memFiltro2}) {
        m->setReadOnly(true);
        m->setMaximumHeight(70);
    }
    campos->addRow(QStringLiteral("ID"), dbeId);
    campos->addRow(QStringLiteral("Data"), dbeData);
    campos->addRow(u8("Usuário"), dbeUsuario);
    campos->addRow(u8("Operação"), dbeOperacao);
    campos->addRow(QStringLiteral("Passo 3 Filtro 1"), memFiltro1);
    campos->addRow(QStringLiteral("Passo 3 Filtro 2"), memFiltro2);
    registro->addLayout(campos);
    grdItens = new QTableView;
    grdItens->setObjectName(QStringLiteral("grdItens"));
    preparaGrade(grdItens);
    grdItens->installEventFilter(this);
    modeloItens_ = new QStandardItemModel(this);
    modeloItens_->setSortRole(kPapelOrdem);
    // Two fixed columns come first and the logged columns follow, so entry c of
    // colunasAuditoriaItens is grid column c + 2. AbreRegistro counts on that offset when it hides
    // columns.
    QStringList titulos = {u8("Código Prod."), QStringLiteral("Produto")};
    for (const ColunaItemLog &c : colunasAuditoriaItens())
        titulos << c.titulo;
    modeloItens_->setHorizontalHeaderLabels(titulos);
    grdItens->setModel(modeloItens_);
    registro->addWidget(grdItens, 1);
    pgcPrincipal->addTab(tbsRegistro, QStringLiteral("&Registro"));
    connect(grdItens->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { ordenaColuna(grdItens, modeloItens_, coluna); });

    // Page 1 is the record tab, by the order of the addTab calls; inserting a tab before it would
    // break the test. The record is loaded whenever the tab becomes current, be it by mouse, by
    // Ctrl+P or from code.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina == 1)
            AbreRegistro();
    });

    // Bottom bar.
    auto *barra = new QHBoxLayout;
    btnAjuda = new QPushButton(QStringLiteral("Ajuda"));
    btnAjuda->setShortcut(QKeySequence(Qt::Key_F1));
    btnGrid = new QPushButton(QStringLiteral("Grid"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"));
    btnFechar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    barra->addWidget(btnAjuda);
    barra->addWidget(btnGrid);
    barra->addStretch(1);
    barra->addWidget(btnFechar);
    layout->addLayout(barra);
    auto *status = new QStatusBar;
    auto *unit = new QLabel(QStringLiteral("UF_frmAuditoriaAtualizacaoFiscalProdutos"));
    status->addPermanentWidget(unit);
    ui::hideInternalNamePanel(unit);
    ui::addUserPanel(status);
    layout->addWidget(status);

    // The action belongs to the window and is in no menu, so Ctrl+P switches between the two pages
    // wherever the focus is.
    auto *pesquisar = new QAction(QStringLiteral("Pesquisar"), this);
    pesquisar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(pesquisar, &QAction::triggered, this, [this] { actPesquisarExecute(); });
    addAction(pesquisar);

    ppmGrid = new QMenu(this);
    QAction *titulo = ppmGrid->addAction(u8(":::: Opções de Exibição ::::"));
    // Disabled because it serves as a heading inside the menu and not as a command.
    titulo->setEnabled(false);
    connect(ppmGrid->addAction(QStringLiteral("Salvar Layout Personalizado")), &QAction::triggered,
            this, [this] { SalvarLayoutPersonalizado(); });
    QMenu *exportar = ppmGrid->addMenu(QStringLiteral("Exportar"));
    const QStringList tipos = {QStringLiteral("Microsoft Excel"), QStringLiteral("HTML (Internet)"),
                               QStringLiteral("Arquivo Texto Colunado"),
                               QStringLiteral("Arquivo Texto CSV")};
    // The position in tipos is passed to Exportar as the kind of file, so this list and the file
    // names there must keep the same order. The lambda copies i, as the loop variable is gone by
    // the time of the click.
    for (int i = 0; i < tipos.size(); ++i)
        connect(exportar->addAction(tipos[i]), &QAction::triggered, this,
                [this, i] { Exportar(i); });
    // Has no handler: choosing it just closes the menu.
    ppmGrid->addAction(u8("Sair Configurações do Grid"));
    // Opens the menu right under the button: the point at its left edge and full height,
    // translated to screen coordinates.
    connect(btnGrid, &QPushButton::clicked, this,
            [this] { ppmGrid->popup(btnGrid->mapToGlobal(QPoint(0, btnGrid->height()))); });
    connect(btnAjuda, &QPushButton::clicked, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);

    edtPesquisa->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtPesquisa));
    // Sets the visible fields for the option checked above. It comes at the end because it uses
    // nearly every search widget; chkTodos is still unchecked, so it starts no search.
    opcaoAlterada();
    resize(900, 600);
}

// A window gets a show event each time it reappears, for instance after being hidden. The flag
// keeps the reload and the reset of the page to the first time.
void TfrmAuditoriaAtualizacaoFiscalProdutos::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

// Sets the flag itself as well, so that calling it directly before the window is shown does not
// make showEvent load everything a second time.
void TfrmAuditoriaAtualizacaoFiscalProdutos::FormShow()
{
    mostrado_ = true;
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    chkPorSemelhanca->setChecked(true);
    PesquisaLogAtualizacao todas;
    // The first listing brings all entries of the company, whatever the state of chkTodos, which
    // is not changed here.
    todas.todos = true;
    try {
        entradas_ = PesquisaLogAtualizacaoFiscal(db_, empresa_, todas);
    } catch (const Error &erro) {
        // If the first load fails, the user sees the message and an empty grid, and the window
        // stays usable for another search.
        MensagemSistema(erro.message(), QStringLiteral("E"));
        entradas_ = {};
    }
    preencheEntradas();
    // Restores order, widths and hidden columns. It needs the six columns to exist already, since
    // it checks the saved positions against their count.
    carregaLayout();
    edtPesquisa->setFocus();
}

void TfrmAuditoriaAtualizacaoFiscalProdutos::opcaoAlterada()
{
    // Each option shows only its own inputs.
    const bool texto = rdbId->isChecked() || rdbUsuario->isChecked();
    edtPesquisa->setVisible(texto);
    chkPorSemelhanca->setVisible(texto);
    edtDataDe->setVisible(rdbData->isChecked());
    edtDataAte->setVisible(rdbData->isChecked());
    btnPesquisarData->setVisible(rdbData->isChecked());
    cbbOperacao->setVisible(rdbOperacao->isChecked());
    // The ID field takes digits only; the user field any text, in upper case.
    if (rdbId->isChecked())
        edtPesquisa->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]*")), edtPesquisa));
    else
        edtPesquisa->setValidator(nullptr);
    // A text typed for one option makes no sense for the next: a user name is not an ID. Clearing
    // emits no textEdited, so the list keeps its contents unless all records are requested below.
    edtPesquisa->clear();
    if (chkTodos->isChecked())
        Pesquisar();
}

// With all records requested, the text and the matching rule have no effect, so both are disabled.
// The search runs on unticking too, this time with the criteria on screen.
void TfrmAuditoriaAtualizacaoFiscalProdutos::todosAlterado()
{
    const bool todos = chkTodos->isChecked();
    edtPesquisa->setEnabled(!todos);
    chkPorSemelhanca->setEnabled(!todos);
    Pesquisar();
}

// Gathers the criteria of every option, also those of hidden fields, and opcao tells which of them
// counts. The date fields may yield invalid dates here when they are empty.
void TfrmAuditoriaAtualizacaoFiscalProdutos::Pesquisar()
{
    PesquisaLogAtualizacao pesquisa;
    // ID is the fallback of the chain, so a search has a defined option even if none of the other
    // three is checked.
    pesquisa.opcao = rdbData->isChecked()       ? OpcaoPesquisaLog::Data
                     : rdbUsuario->isChecked()  ? OpcaoPesquisaLog::Usuario
                     : rdbOperacao->isChecked() ? OpcaoPesquisaLog::Operacao
                                                : OpcaoPesquisaLog::Id;
    // The user's text is sent in upper case whatever was typed: "maria" is searched as "MARIA".
    pesquisa.texto = edtPesquisa->text().toUpper();
    pesquisa.porSemelhanca = chkPorSemelhanca->isChecked();
    pesquisa.todos = chkTodos->isChecked();
    pesquisa.de = dataDigitada(edtDataDe);
    pesquisa.ate = dataDigitada(edtDataAte);
    // With "Todas" at index 0, operacao keeps its default value and no caption is sent.
    if (cbbOperacao->currentIndex() > 0)
        pesquisa.operacao = cbbOperacao->currentText();
    try {
        entradas_ = PesquisaLogAtualizacaoFiscal(db_, empresa_, pesquisa);
    } catch (const Error &erro) {
        // On failure the method leaves before entradas_ or the grid change, so the previous result
        // stays visible and the two still match.
        MensagemSistema(erro.message(), QStringLiteral("E"));
        return;
    }
    preencheEntradas();
}

// Rebuilds the grid from entradas_. It must run after each new result, because the indexes stored
// in the rows refer to the result they were built from.
void TfrmAuditoriaAtualizacaoFiscalProdutos::preencheEntradas()
{
    // Removes just the rows; clearing the whole model would also drop the titles and the column
    // settings of the view.
    modeloEntradas_->removeRows(0, modeloEntradas_->rowCount());
    for (qsizetype r = 0; r < entradas_.size(); ++r) {
        const QDateTime data = db::toDateTime(entradas_.value(r, QStringLiteral("DATA")));
        QList<QStandardItem *> linha;
        const QVariant id = entradas_.value(r, QStringLiteral("ID"));
        QStandardItem *primeira = celula(id.toLongLong(), id.toString());
        // Sorting moves the grid rows but not entradas_. If entry 3 is sorted to the top, grid row
        // 0 still carries 3 and leads to the right record.
        primeira->setData(int(r), Qt::UserRole); // the entry's row in entradas_
        linha << primeira << celula(data, data.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        for (const char *coluna : {"USUARIO", "OPCAO", "PASSO3_FILTRO1", "PASSO3_FILTRO2"}) {
            const QString texto = entradas_.value(r, QLatin1String(coluna)).toString();
            linha << celula(texto, texto);
        }
        modeloEntradas_->appendRow(linha);
    }
    // Selects the first entry, so that the record page has something to open without a click.
    if (modeloEntradas_->rowCount() > 0)
        grdEntradas->selectRow(0);
}

// Returns an index into entradas_, not a grid row. With no current cell it takes the top row, and
// it returns -1 when the grid is empty. AbreRegistro treats a negative value as nothing to show.
int TfrmAuditoriaAtualizacaoFiscalProdutos::linhaAtual() const
{
    const QModelIndex atual = grdEntradas->currentIndex();
    const int linha = atual.isValid() ? atual.row() : 0;
    QStandardItem *item = modeloEntradas_->item(linha, 0);
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

// Switches to the other page. Going to the record page emits currentChanged, and that signal is
// what loads the record.
void TfrmAuditoriaAtualizacaoFiscalProdutos::actPesquisarExecute()
{
    if (pgcPrincipal->currentWidget() == tbsPesquisa)
        pgcPrincipal->setCurrentWidget(tbsRegistro);
    else
        pgcPrincipal->setCurrentWidget(tbsPesquisa);
}

// Shows the chosen entry and its items, and returns false when there is none. It works both from
// the tab change and when called directly from the search page.
bool TfrmAuditoriaAtualizacaoFiscalProdutos::AbreRegistro()
{
    const int linha = linhaAtual();
    if (entradas_.isEmpty() || linha < 0) {
        MensagemSistema(QStringLiteral("Pesquisa deve ser efetuada para detalhes do registro !"),
                        QStringLiteral("I"));
        // Going back emits currentChanged again, but for page 0, which the handler ignores, so
        // this does not call itself in a loop.
        pgcPrincipal->setCurrentWidget(tbsPesquisa);
        edtPesquisa->setFocus();
        return false;
    }
    if (pgcPrincipal->currentWidget() != tbsRegistro) {
        // The blocker silences the tab widget for this one switch; otherwise currentChanged would
        // call this method again and load the same record twice.
        const QSignalBlocker bloqueio(pgcPrincipal);
        pgcPrincipal->setCurrentWidget(tbsRegistro);
    }
    const int id = entradas_.value(linha, QStringLiteral("ID")).toInt();
    const QString opcao = entradas_.value(linha, QStringLiteral("OPCAO")).toString();
    dbeId->setText(QString::number(id));
    dbeData->setText(db::toDateTime(entradas_.value(linha, QStringLiteral("DATA")))
                         .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    dbeUsuario->setText(entradas_.value(linha, QStringLiteral("USUARIO")).toString());
    dbeOperacao->setText(opcao);
    memFiltro1->setPlainText(entradas_.value(linha, QStringLiteral("PASSO3_FILTRO1")).toString());
    memFiltro2->setPlainText(entradas_.value(linha, QStringLiteral("PASSO3_FILTRO2")).toString());
    try {
        itens_ = ItensLogAtualizacaoFiscal(db_, empresa_, id);
    } catch (const Error &erro) {
        MensagemSistema(erro.message(), QStringLiteral("E"));
        // If the items cannot be read, the list is emptied, so that the products of the entry
        // viewed before do not appear under this one. The fields above remain filled.
        itens_ = {};
    }
    preencheItens();
    // Inserted lines had no previous values.
    const bool semAnteriores = opcao == legendaOperacaoFiscal(OperacaoFiscal::CriarNova) ||
                               opcao == legendaOperacaoFiscal(OperacaoFiscal::CopiaTotal);
    const QList<ColunaItemLog> &colunas = colunasAuditoriaItens();
    // Sets each column both ways and not just to hidden, so the columns with earlier values return
    // when the next entry is an update. The first logged column, c = 0, is grid column 2.
    for (int c = 0; c < colunas.size(); ++c)
        grdItens->setColumnHidden(c + 2, colunas[c].anterior && semAnteriores);
    return true;
}

void TfrmAuditoriaAtualizacaoFiscalProdutos::preencheItens()
{
    modeloItens_->removeRows(0, modeloItens_->rowCount());
    const QList<ColunaItemLog> &colunas = colunasAuditoriaItens();
    for (qsizetype r = 0; r < itens_.size(); ++r) {
        QList<QStandardItem *> linha;
        const QVariant codigo = itens_.value(r, QStringLiteral("COD_PROD"));
        const QString descricao = itens_.value(r, QStringLiteral("DESCRICAO_PROD")).toString();
        linha << celula(codigo.toLongLong(), codigo.toString()) << celula(descricao, descricao);
        // Cells are built in the same order as the titles in montaTela because both walk
        // colunasAuditoriaItens.
        for (const ColunaItemLog &c : colunas) {
            const QVariant valor = itens_.value(r, c.coluna);
            // A decimal is shown with two places but sorted by its full value. A null goes to the
            // other branch and appears blank instead of as zero.
            if (c.decimal && !valor.isNull())
                linha << celula(valor.toDouble(), formatFloat(valor.toDouble(), 2));
            else
                linha << celula(valor.toString().trimmed(), valor.toString().trimmed());
        }
        modeloItens_->appendRow(linha);
    }
}

void TfrmAuditoriaAtualizacaoFiscalProdutos::ordenaColuna(QTableView *grade,
                                                          QStandardItemModel *modelo, int coluna)
{
    // Sorts upwards on each click; a second click on the same column does not reverse it. Rows
    // move as a whole, so the index kept in the first cell travels with its entry.
    modelo->sort(coluna, Qt::AscendingOrder);
    grade->horizontalHeader()->setSortIndicatorShown(true);
    grade->horizontalHeader()->setSortIndicator(coluna, Qt::AscendingOrder);
}

void TfrmAuditoriaAtualizacaoFiscalProdutos::Exportar(int tipo)
{
    static const char *nomes[] = {"exportgrid.slk", "exportgrid.html", "export.txt", "export.csv"};
    // Keeps the index within the four names: -1 becomes 0 and 9 becomes 3, so the array is not
    // read outside its bounds.
    const int indice = qBound(0, tipo, 3);
    const QString caminho = escolheArquivoExportacao
                                ? escolheArquivoExportacao(QLatin1String(nomes[indice]))
                                : QString();
    // An empty path means the choice was cancelled or no chooser is set, and nothing is written.
    if (caminho.isEmpty())
        return;
    // Kinds 2 and 3 are both text and differ just in the separator given to exportGrid: a tab for
    // 2 and a comma for 3.
    const ui::GridExportType formato = indice == 0   ? ui::GridExportType::Sylk
                                       : indice == 1 ? ui::GridExportType::Html
                                                     : ui::GridExportType::Text;
    try {
        // Exports the entries grid, also when the record page is the one on screen.
        ui::exportGrid(*grdEntradas, formato, caminho, indice == 3 ? u',' : u'\t');
    } catch (const Error &erro) {
        MensagemSistema(erro.message(), QStringLiteral("E"));
        return;
    }
    // Reached only when the export raised no error, so a file that failed to be written is not
    // opened.
    ui::openExportedFile(caminho);
}

void TfrmAuditoriaAtualizacaoFiscalProdutos::SalvarLayoutPersonalizado()
{
    QStringList entradas;
    QHeaderView *cabecalho = grdEntradas->horizontalHeader();
    // Walks the columns in the order the user sees them, so the position in the list is the order
    // itself. Each item holds logical column, width and visibility: column 2 moved to the front at
    // 150 pixels and visible gives "2;;150;;S" as the first item. A hidden column reports a width
    // of 0 and ends in "N".
    for (int visual = 0; visual < cabecalho->count(); ++visual) {
        const int logica = cabecalho->logicalIndex(visual);
        entradas << QString::number(logica) + QStringLiteral(";;") +
                        QString::number(cabecalho->sectionSize(logica)) + QStringLiteral(";;") +
                        (cabecalho->isSectionHidden(logica) ? QStringLiteral("N")
                                                            : QStringLiteral("S"));
    }
    try {
        registryWrite(chaveSoftwareTarvo(), layoutEntradas(), entradas);
    } catch (const Error &erro) {
        MensagemSistema(erro.message(), QStringLiteral("E"));
    }
}

// Applies the items written by SalvarLayoutPersonalizado. With nothing saved the grid keeps its
// default layout.
void TfrmAuditoriaAtualizacaoFiscalProdutos::carregaLayout()
{
    std::optional<QVariant> salvo;
    try {
        salvo = registryRead(chaveSoftwareTarvo(), layoutEntradas());
    } catch (const Error &) {
        return; // an unreadable store leaves the default layout
    }
    if (!salvo)
        return;
    QHeaderView *cabecalho = grdEntradas->horizontalHeader();
    int visual = 0;
    for (const QString &entrada : salvo->toStringList()) {
        const QStringList partes = entrada.split(QStringLiteral(";;"));
        bool ok = false;
        const int logica = partes.value(0).toInt(&ok);
        // An item without a number, or for a column the grid does not have, is skipped, so a
        // damaged or outdated layout still applies as far as it can.
        if (!ok || logica < 0 || logica >= cabecalho->count())
            continue;
        // moveSection works with visual positions, so the logical column is first translated to
        // where it stands now. The target advances just for accepted items, which leaves no gap
        // after a skipped one: a saved order of 2, 0, 1 puts column 2 at place 0 and column 0 at
        // place 1.
        cabecalho->moveSection(cabecalho->visualIndex(logica), visual++);
        const int largura = partes.value(1).toInt();
        // Hidden columns were saved with a width of 0, and a missing width also reads as 0; in
        // both cases the current width is kept.
        if (largura > 0)
            cabecalho->resizeSection(logica, largura);
        // An item without a third part counts as visible, since only an exact "N" hides the
        // column.
        cabecalho->setSectionHidden(logica, partes.value(2) == QLatin1String("N"));
    }
}

bool TfrmAuditoriaAtualizacaoFiscalProdutos::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        // Return, the arrows and the page keys lead from the search box into the result grid.
        if (watched == edtPesquisa &&
            (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Up ||
             tecla == Qt::Key_Down || tecla == Qt::Key_PageUp || tecla == Qt::Key_PageDown)) {
            if (modeloEntradas_->rowCount() > 0)
                grdEntradas->setFocus();
            // Consumed even when the grid is empty. Passed on, Return would reach the dialog,
            // which answers it by pressing its default button.
            return true;
        }
        // Return in a grid leads to the search box, the way back from the move above.
        if ((watched == grdEntradas || watched == grdItens) &&
            (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            edtPesquisa->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Lets the window be opened by its class name. It has to run before the first such request. The
// factory gives the window no parent, and closing the window deletes it.
void registerFiscalUpdateAuditWindow()
{
    registerFormClass(QStringLiteral("TfrmAuditoriaAtualizacaoFiscalProdutos"), []() -> QWidget * {
        return new TfrmAuditoriaAtualizacaoFiscalProdutos(nullptr);
    });
}

} // namespace tarvo::catalogue
