/*
 * Shows the delivery registrations of LG_REG_ENTREGAS in a search grid and lets the user complete
 * one with arrival and unloading data, conformities and non-conformities. The base form supplies
 * the query, the bound fields and the record actions; this class adds two search options, three
 * tabs and the steps around a save or deletion. Both lists are loaded for the current registration
 * and changed only in memory, until the save writes them with the registration and its audit. The
 * edit indexes, -1 when no line is open, decide which buttons work and whether moving in a grid
 * may overwrite the fields.
 */
#include "logistics/ui/frm_retorno_registro_entrega.h"

#include "framework/app/audit_log.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/tarvo_application.h"
#include "stock/product_helpers.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// Both names go into the audit rows. The rows this form edits are in LG_REG_ENTREGAS, so kTabela
// is the audit's name for them and not a name to query.
const QString kRotina = u"UF_frmRetornoRegistroEntrega"_s;
const QString kTabela = u"RETORNO_REGISTRO_ENTREGA"_s;

// Read again at each use and not kept in the form, so a stamp carries the user of that moment.
// USUARIO_ALT takes the nickname, while the audit and the item writes take the name.
db::TRyApplicationContextUserData usuario()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

// A quantity that was not given shows as blank, which keeps it apart from a typed zero.
QString quantidade(const std::optional<double> &q)
{
    return q ? formatFloat(*q, 3, false) : QString();
}

// The table only displays: values are changed in the fields above it, which follow the one
// selected row.
QTableWidget *grade(const char *nome, const QStringList &titulos, QWidget *parent)
{
    auto *g = new QTableWidget(0, static_cast<int>(titulos.size()), parent);
    g->setObjectName(QLatin1String(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->hide();
    return g;
}

QPushButton *botao(const char *nome, const QString &texto, QWidget *parent)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QLatin1String(nome));
    return b;
}

// A tamanho of 0 leaves Qt's own length limit, as for codes and descriptions filled by the
// program. The fields are created read-only and habilitaBotoes opens them while a line is being
// edited.
QLineEdit *campo(const char *nome, int tamanho, bool somenteLeitura, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    e->setReadOnly(somenteLeitura);
    return e;
}

// The row must exist already, so callers set the row count first. The table owns the item and
// deletes the one it replaces, so refilling leaks nothing.
void celula(QTableWidget *g, int linha, int coluna, const QString &texto)
{
    g->setItem(linha, coluna, new QTableWidgetItem(texto));
}

} // namespace

TfrmRetornoRegistroEntrega::TfrmRetornoRegistroEntrega(QWidget *parent)
    : TfrmRetornoRegistroEntrega(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmRetornoRegistroEntrega::TfrmRetornoRegistroEntrega(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, u"frmRetornoRegistroEntrega"_s,
                            u":: Retorno do Registro de Entregas ::"_s, u"LG_REG_ENTREGAS"_s,
                            u"Logística"_s, 11, 2)
{
    // One row per load item of the invoice; the load column shows the highest load, of the
    // invoice's entries by the documents' index: as a plain MAX(ROMID) SQLite walked the
    // company's load items down the key from the top for each row.
    setConsulta(u"SELECT R.COD_DIV, R.COD_LANC, R.COD_CLI, C.RAZAO_SOCIAL, N.NF,"
                " (SELECT MAX(X.ROMID + 0) FROM LG_ROMANEIO_ITENS X WHERE X.COD_EMP = N.COD_EMP"
                " AND X.COD_PED = N.NF AND X.TIPO_DOCTO = 'NF' AND X.COD_FIL = N.COD_DIV) AS ROMID,"
                " N.DT_SAIDA, R.CONFERENTE_NOME, R.CONFERENTE_RG, R.DT_CHEGADA, R.HR_CHEGADA,"
                " R.HR_SAIDA, R.DT_DESCARGA, R.HR_DESCARGA_INI, R.HR_DESCARGA_FIM, R.USUARIO_CAD,"
                " R.DATA_CAD, R.USUARIO_ALT, R.DATA_ALT, R.COD_EMP, R.TIPO_DOC, R.COD_LAYOUT"
                " FROM LG_REG_ENTREGAS R"
                // The invoice by its entry's index and the customer by its code's, the
                // company an expression there (columnLeadingNoIndex, customerCompany): by the
                // company, never analysed, the invoices' and customers' indexes led by it tie
                // with the keys and one would be walked for each registration.
                " JOIN NF_LANC N ON "_s +
                db::columnLeadingNoIndex(db, u"N.COD_EMP"_s) +
                u" = R.COD_EMP AND N.COD_DIV = R.COD_DIV AND N.COD_LANC = R.COD_LANC"
                " LEFT JOIN TCLIENTES C ON "_s +
                db::customerCompany(db, u"C"_s) +
                u" = R.COD_EMP AND C.COD_CLI = R.COD_CLI"
                " LEFT JOIN LG_ROMANEIO_ITENS RI ON RI.COD_EMP = N.COD_EMP AND RI.COD_PED = N.NF"
                " AND RI.TIPO_DOCTO = 'NF' AND RI.COD_FIL = N.COD_DIV"_s,
                u"R.COD_EMP"_s, u"R.COD_DIV"_s);
    // The base form searches by these three. The planned date and the load have their own radio
    // buttons and their own branches in Pesquisar, as one needs a range and the other the joined
    // load item.
    setOpcoes({{u"Filial"_s, u"R.COD_DIV"_s, true, u"R.COD_DIV"_s},
               {u"Razão Social"_s, u"C.RAZAO_SOCIAL"_s, false, u"C.RAZAO_SOCIAL"_s},
               {u"NF"_s, u"N.NF"_s, true, u"N.NF"_s}});
    // COD_EMP is selected but gets no column: chave() reads it from the current row, so it has to
    // stay in the query.
    setGridColumns({{u"COD_DIV"_s, u"Filial"_s},
                    {u"COD_LANC"_s, u"Lançamento"_s},
                    {u"COD_CLI"_s, u"Cliente"_s},
                    {u"RAZAO_SOCIAL"_s, u"Razão Social"_s},
                    {u"NF"_s, u"NF"_s},
                    {u"ROMID"_s, u"Romaneio"_s},
                    {u"DT_SAIDA"_s, u"Dt. Prevista Entr."_s},
                    {u"CONFERENTE_NOME"_s, u"Nome do Conferente da Loja"_s},
                    {u"CONFERENTE_RG"_s, u"RG do Conferente"_s},
                    {u"DT_CHEGADA"_s, u"Data Chegada"_s},
                    {u"HR_CHEGADA"_s, u"Horário Chegada"_s},
                    {u"HR_SAIDA"_s, u"Horário Saída"_s},
                    {u"DT_DESCARGA"_s, u"Data Descarga"_s},
                    {u"HR_DESCARGA_INI"_s, u"Início da Descarga"_s},
                    {u"HR_DESCARGA_FIM"_s, u"Término da Descarga"_s},
                    {u"USUARIO_CAD"_s, u"Usuário Cad."_s},
                    {u"DATA_CAD"_s, u"Data Cad."_s},
                    {u"USUARIO_ALT"_s, u"Usuário Alt."_s},
                    {u"DATA_ALT"_s, u"Data Alt."_s}});

    // The cast is unchecked and relies on the base form having given pnlPesquisa a QHBoxLayout.
    auto *busca = static_cast<QHBoxLayout *>(pnlPesquisa->layout());
    rdbOpc4 = new QRadioButton(u"Data Prevista"_s, pnlPesquisa);
    rdbOpc4->setObjectName(u"rdbOpc4"_s);
    rdbOpc5 = new QRadioButton(u"Romaneio"_s, pnlPesquisa);
    rdbOpc5->setObjectName(u"rdbOpc5"_s);
    dtpPrevistaInicial = new QDateEdit(pnlPesquisa);
    dtpPrevistaInicial->setObjectName(u"dtpPrevistaInicial"_s);
    lblA = new QLabel(u"à"_s, pnlPesquisa);
    dtpPrevistaFinal = new QDateEdit(pnlPesquisa);
    dtpPrevistaFinal->setObjectName(u"dtpPrevistaFinal"_s);
    btnPesquisarData = botao("btnPesquisarData", u"Pesquisar"_s, pnlPesquisa);
    // Places 3 and 4 count the widgets the base form has already put in this row; a change of
    // their order there moves these two buttons.
    busca->insertWidget(3, rdbOpc4);
    busca->insertWidget(4, rdbOpc5);
    // Read after the two radio buttons went in, because they shift what follows them. With the
    // search text at place 6, posicao is 7, the dates and their button take 7 to 10 and the
    // stretch goes to 11.
    const int posicao = busca->indexOf(edtTxtPesquisa) + 1;
    QWidget *const datas[] = {dtpPrevistaInicial, lblA, dtpPrevistaFinal, btnPesquisarData};
    for (int i = 0; i < 4; ++i) {
        busca->insertWidget(posicao + i, datas[i]);
        datas[i]->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Hidden until the planned date option is chosen; opcaoMudou then swaps them with the
        // search text.
        datas[i]->hide();
    }
    // The room the hidden search line leaves goes after the dates.
    busca->insertStretch(posicao + 4, 0);
    for (QDateEdit *d : {dtpPrevistaInicial, dtpPrevistaFinal}) {
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
    }
    // A change of option emits toggled twice, once for the button going off and once for the one
    // coming on. Reacting only to the latter runs opcaoMudou once.
    for (QRadioButton *rb : {rdbOpc1, rdbOpc2, rdbOpc3, rdbOpc4, rdbOpc5})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                opcaoMudou();
        });
    // The handler queries the database and may throw. It runs inside ui::guarded because Qt does
    // not support an exception leaving a slot.
    connect(btnPesquisarData, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisarDataClick(); }); });

    // These rows stay on the form above the tabs, since montaAbas moves only the rows added after
    // it has counted them.
    addDisplay("dbedtFilial", "COD_DIV", u"Filial"_s);
    addDisplay("dbedtCodCli", "COD_CLI", u"Cliente"_s);
    addDisplay("dbedtCliente", "RAZAO_SOCIAL", QString())->setMinimumWidth(360);
    addDisplay("dbedtNF", "NF", u"Nota Fiscal"_s);
    addDisplay("dbedtDtPrevista", "DT_SAIDA", u"Data Prevista de entrega"_s)->setMinimumWidth(170);
    montaAbas();
}

// Builds the three tabs and connects their controls. The bound fields have to be made by the base
// form's helpers, which add them to its own layout, so they are created there first and then
// carried over to the information tab.
void TfrmRetornoRegistroEntrega::montaAbas()
{
    pgcRegistro = new QTabWidget;
    pgcRegistro->setObjectName(u"pgcRegistro"_s);
    tbsInformacoes = new QWidget;
    tbsInformacoes->setObjectName(u"tbsInformacoes"_s);
    tbsConforme = new QWidget;
    tbsConforme->setObjectName(u"tbsConforme"_s);
    tbsNaoConforme = new QWidget;
    tbsNaoConforme->setObjectName(u"tbsNaoConforme"_s);
    pgcRegistro->addTab(tbsInformacoes, u"...Informações..."_s);
    pgcRegistro->addTab(tbsConforme, u"...Conforme..."_s);
    pgcRegistro->addTab(tbsNaoConforme, u"...Não Conforme..."_s);

    // The store's fields, made bound on the form and moved into their tab.
    const int antes = formLayout()->rowCount();
    addText("dbedtConferenteNome", "CONFERENTE_NOME", u"Nome do Conferente da Loja"_s, 100);
    addText("dbedtConferenteRG", "CONFERENTE_RG", u"RG do Conferente"_s, 15);
    addDate("dbdtChegada", "DT_CHEGADA", u"Data Chegada"_s);
    // The mask fixes the colon and two digits on each side, the five characters of the field. An
    // untouched masked field reads as ":" and not as empty text.
    addText("dbedtHrChegada", "HR_CHEGADA", u"Horário de Chegada"_s, 5)->setInputMask(u"99:99"_s);
    addText("dbedtHrSaida", "HR_SAIDA", u"Horário de Saída"_s, 5)->setInputMask(u"99:99"_s);
    addDate("dbdtDescarga", "DT_DESCARGA", u"Data Descarga"_s);
    addText("dbedtHrDescargaIni", "HR_DESCARGA_INI", u"Início de Descarga"_s, 5)
        ->setInputMask(u"99:99"_s);
    addText("dbedtHrDescargaFim", "HR_DESCARGA_FIM", u"Término de Descarga"_s, 5)
        ->setInputMask(u"99:99"_s);
    addSection(u"Cadastro"_s);
    addDisplay("dbedtUsuarioCad", "USUARIO_CAD", u"Usuário"_s);
    addDisplay("dbedtDataCad", "DATA_CAD", u"Data"_s)->setMinimumWidth(170);
    addSection(u"Alteração"_s);
    addDisplay("dbedtUsuarioAlt", "USUARIO_ALT", u"Usuário"_s);
    addDisplay("dbedtDataAlt", "DATA_ALT", u"Data"_s)->setMinimumWidth(170);
    auto *info = new QFormLayout(tbsInformacoes);
    // Taking a row moves the later ones up, so the index stays at antes: with antes 5 and 8 rows,
    // row 5 is taken three times. takeRow hands the layout items to the caller, who deletes them;
    // the widgets themselves live on and get their new parent from addRow.
    while (formLayout()->rowCount() > antes) {
        const QFormLayout::TakeRowResult r = formLayout()->takeRow(antes);
        QWidget *rotulo = r.labelItem ? r.labelItem->widget() : nullptr;
        QWidget *editor = r.fieldItem ? r.fieldItem->widget() : nullptr;
        delete r.labelItem;
        delete r.fieldItem;
        // A row with a single widget has no label and editor to pair, so it spans both columns.
        if (rotulo && editor)
            info->addRow(rotulo, editor);
        else
            info->addRow(rotulo ? rotulo : editor);
    }

    // Conformities.
    auto *conf = new QVBoxLayout(tbsConforme);
    auto *grupo = new QGroupBox(u"Conformidade"_s, tbsConforme);
    auto *fc = new QFormLayout(grupo);
    edtProcedimento = campo("edtProcedimento", 250, true, grupo);
    edtCodigoConf = campo("edtCodigoConf", 0, true, grupo);
    fc->addRow(u"Procedimento"_s, edtProcedimento);
    fc->addRow(u"Código"_s, edtCodigoConf);
    // The three columns have no fixed captions. Their labels stay blank here and mostraTitulos
    // fills or hides them by the registration's titles.
    for (int i = 0; i < 3; ++i) {
        lblColuna[i] = new QLabel(grupo);
        lblColuna[i]->setObjectName(u"lblColuna%1"_s.arg(i + 1));
        // The temporary byte array lives until the end of this statement, which is enough because
        // campo turns the name into a QString before returning.
        edtColuna[i] =
            campo(QStringLiteral("edtColuna%1").arg(i + 1).toLatin1().constData(), 50, true, grupo);
        fc->addRow(lblColuna[i], edtColuna[i]);
    }
    conf->addWidget(grupo);
    auto *bc = new QHBoxLayout;
    btnEditarConf = botao("btnEditarConf", u"Editar"_s, tbsConforme);
    btnSalvarConf = botao("btnSalvarConf", u"Salvar"_s, tbsConforme);
    btnCancelarConf = botao("btnCancelarConf", u"Cancelar"_s, tbsConforme);
    for (QPushButton *b : {btnEditarConf, btnSalvarConf, btnCancelarConf})
        bc->addWidget(b);
    bc->addStretch(1);
    conf->addLayout(bc);
    // The last three headers are blank on purpose of order: mostraTitulos addresses them as
    // columns 2 to 4, after code and description.
    grdConformidades =
        grade("grdConformidades", {u"Código"_s, u"Descrição"_s, QString(), QString(), QString()},
              tbsConforme);
    conf->addWidget(grdConformidades, 1);

    // Non-conformities.
    auto *nc = new QVBoxLayout(tbsNaoConforme);
    auto *grupoNC = new QGroupBox(u"Não Conformidade"_s, tbsNaoConforme);
    auto *fn = new QGridLayout(grupoNC);
    edtProduto = campo("edtProduto", 30, true, grupoNC);
    edtItem = campo("edtItem", 0, true, grupoNC);
    edtQtdeNF = campo("edtQtdeNF", 16, true, grupoNC);
    edtQtdeEntregue = campo("edtQtdeEntregue", 16, true, grupoNC);
    // Up to nine digits, then optionally a comma and up to three decimals: "12,5" and
    // "123456789,125" can be typed, "1.5" and "-1" cannot. Empty text passes, so a missing
    // quantity is left to the check at the line's save.
    for (QLineEdit *q : {edtQtdeNF, edtQtdeEntregue})
        q->setValidator(
            new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}(,\\d{0,3})?"_s), q));
    edtConsideracoes = campo("edtConsideracoes", 100, true, grupoNC);
    edtDescricaoProduto = campo("edtDescricaoProduto", 0, true, grupoNC);
    // Filled from the product lookup only, so the Tab key skips it.
    edtDescricaoProduto->setFocusPolicy(Qt::NoFocus);
    btnPesquisarProduto = botao("btnPesquisarProduto", u"Pesquisar"_s, grupoNC);
    const QList<QPair<QString, QWidget *>> camposNC{{u"Produto"_s, edtProduto},
                                                    {u"Item"_s, edtItem},
                                                    {u"Qtde. NF"_s, edtQtdeNF},
                                                    {u"Qtde. Entregue"_s, edtQtdeEntregue},
                                                    {u"Considerações"_s, edtConsideracoes},
                                                    {u"Descrição"_s, edtDescricaoProduto}};
    for (int i = 0; i < camposNC.size(); ++i) {
        fn->addWidget(new QLabel(camposNC[i].first, grupoNC), (i / 2), (i % 2) * 2);
        fn->addWidget(camposNC[i].second, (i / 2), (i % 2) * 2 + 1);
    }
    fn->addWidget(btnPesquisarProduto, 3, 3, Qt::AlignRight);
    nc->addWidget(grupoNC);
    auto *bn = new QHBoxLayout;
    btnAdicionarNC = botao("btnAdicionarNC", u"Adicionar"_s, tbsNaoConforme);
    btnEditarNC = botao("btnEditarNC", u"Editar"_s, tbsNaoConforme);
    btnSalvarNC = botao("btnSalvarNC", u"Salvar"_s, tbsNaoConforme);
    btnCancelarNC = botao("btnCancelarNC", u"Cancelar"_s, tbsNaoConforme);
    btnRemoverNC = botao("btnRemoverNC", u"Remover"_s, tbsNaoConforme);
    for (QPushButton *b : {btnAdicionarNC, btnEditarNC, btnSalvarNC, btnCancelarNC, btnRemoverNC})
        bn->addWidget(b);
    bn->addStretch(1);
    nc->addLayout(bn);
    // The column order matters beyond the display: mostraNaoConformidade reads the description
    // from column 2, and preencheNaoConformidades writes by the same positions.
    grdNaoConformidades = grade("grdNaoConformidades",
                                {u"Item"_s, u"Código Alfa"_s, u"Descrição"_s, u"Qtde. NF"_s,
                                 u"Qtde. Entregue"_s, u"Considerações"_s, u"Código"_s},
                                tbsNaoConforme);
    nc->addWidget(grdNaoConformidades, 1);

    // Added only after the loop above has emptied the rows from antes on; earlier, the tabs would
    // have been moved into their own page.
    addRow(QString(), pgcRegistro);
    pgcRegistro->setMinimumSize(760, 360);

    connect(pgcRegistro, &QTabWidget::currentChanged, this,
            [this] { ui::guarded([this] { pgcRegistroChange(); }); });
    connect(grdConformidades, &QTableWidget::currentCellChanged, this,
            [this] { mostraConformidade(); });
    connect(grdNaoConformidades, &QTableWidget::currentCellChanged, this,
            [this] { mostraNaoConformidade(); });
    // Connects a button to a member function through ui::guarded, so the handlers below share one
    // way of dealing with errors.
    const auto liga = [this](QPushButton *b, void (TfrmRetornoRegistroEntrega::*f)()) {
        connect(b, &QPushButton::clicked, this,
                [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    liga(btnEditarConf, &TfrmRetornoRegistroEntrega::btnEditarConfClick);
    liga(btnSalvarConf, &TfrmRetornoRegistroEntrega::btnSalvarConfClick);
    liga(btnCancelarConf, &TfrmRetornoRegistroEntrega::btnCancelarConfClick);
    liga(btnAdicionarNC, &TfrmRetornoRegistroEntrega::btnAdicionarNCClick);
    liga(btnEditarNC, &TfrmRetornoRegistroEntrega::btnEditarNCClick);
    liga(btnSalvarNC, &TfrmRetornoRegistroEntrega::btnSalvarNCClick);
    liga(btnCancelarNC, &TfrmRetornoRegistroEntrega::btnCancelarNCClick);
    liga(btnRemoverNC, &TfrmRetornoRegistroEntrega::btnRemoverNCClick);
    liga(btnPesquisarProduto, &TfrmRetornoRegistroEntrega::btnPesquisarProdutoClick);
    // editingFinished comes on Enter and on leaving the field, also when no line is being edited;
    // edtProdutoExit returns early in that case.
    connect(edtProduto, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtProdutoExit(); }); });
    habilitaBotoes();
}

void TfrmRetornoRegistroEntrega::FormShow()
{
    TfrmRegistroComercial::FormShow();
    // Registrations are made by the load print only: the rights applied at show bring it back.
    actNovo->setVisible(false);
    actNovo->setEnabled(false);
}

// --- Search.

void TfrmRetornoRegistroEntrega::opcaoMudou()
{
    const bool data = rdbOpc4->isChecked();
    edtTxtPesquisa->setVisible(!data);
    ckbPorSemelhanca->setVisible(!data);
    // The element type is spelled out because the list mixes date edits, a label and a button,
    // from which no common type could be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{dtpPrevistaInicial, lblA, dtpPrevistaFinal,
                                                       btnPesquisarData})
        w->setVisible(data);
    if (data) {
        // Today comes from the database server and not from the workstation's clock. Both dates go
        // back to it each time the option is chosen, so an earlier range is not kept.
        const QDate hoje = db::DataHoraServidor(conexao()).date();
        dtpPrevistaInicial->setDate(hoje);
        dtpPrevistaFinal->setDate(hoje);
    }
}

void TfrmRetornoRegistroEntrega::Pesquisar()
{
    if (rdbOpc4->isChecked())
        return; // the date option searches at its button
    if (!rdbOpc5->isChecked()) {
        TfrmRegistroComercial::Pesquisar();
        return;
    }
    const QString texto = edtTxtPesquisa->text().trimmed();
    // The load is compared as text to find a part of it: "12" finds loads 12, 120 and 3127.
    if (ckbPorSemelhanca->isChecked()) {
        abre(u" AND CAST(RI.ROMID AS VARCHAR(20))"_s + db::likeOperator(),
             {db::likeContains(texto)}, u"R.COD_DIV, R.COD_LANC"_s);
        return;
    }
    // Text that does not convert, such as "12a", an empty field or a number too large for an int,
    // is searched as load -1. The filter stays in place that way; without it the search would list
    // the registrations of all loads.
    bool ok = false;
    const int romid = texto.toInt(&ok);
    abre(u" AND RI.ROMID = ?"_s, {ok ? romid : -1}, u"R.COD_DIV, R.COD_LANC"_s);
}

// The upper limit is the start of the day after the last one and is itself excluded. From day 5 to
// day 5 means from day 5 at 00:00 to before day 6 at 00:00, so a delivery planned for day 5 at
// 17:30 is found.
void TfrmRetornoRegistroEntrega::btnPesquisarDataClick()
{
    // Both days whole: the planned date carries a time.
    abre(u" AND N.DT_SAIDA >= ? AND N.DT_SAIDA < ?"_s,
         {QDateTime(dtpPrevistaInicial->date(), QTime(0, 0)),
          QDateTime(dtpPrevistaFinal->date().addDays(1), QTime(0, 0))},
         u"N.DT_SAIDA"_s);
}

// --- Record actions.

ChaveRegistroEntrega TfrmRetornoRegistroEntrega::chave()
{
    // The registration's key: company, branch and entry, the entry as a 64-bit number. It reads
    // the current row, so callers need an open query that stands on one.
    return {registros().FieldByName(u"COD_EMP"_s).AsInteger(),
            registros().FieldByName(u"COD_DIV"_s).AsInteger(),
            registros().FieldByName(u"COD_LANC"_s).Value().toLongLong()};
}

void TfrmRetornoRegistroEntrega::actAlterarExecute()
{
    TfrmRegistroComercial::actAlterarExecute();
    // The base action can return without having opened the edit; the lists and the counter are
    // then left as they are.
    if (!editando())
        return;
    // contador_ keeps the last item number given to a new non-conformity, even if that line has
    // been removed since. Each edit starts it at 0 and reloads the lists, so the changes build on
    // what is stored.
    contador_ = 0;
    carregaListas();
    pgcRegistro->setCurrentWidget(tbsInformacoes);
    habilitaBotoes();
}

void TfrmRetornoRegistroEntrega::actSalvarExecute()
{
    // A line still open on a tab has not been confirmed with its own Salvar button, so its typed
    // text does not reach the database; a new line in that state is dropped.
    descartaEdicoes();
    {
        // While this is set, registroMudou does not reload the lists. Otherwise a move of the
        // dataset during the save would replace the pending changes before depoisDeGravar writes
        // them.
        gravando_ = true;
        // Tells the catch below whether the error already has the message of its step.
        // depoisDeGravar sets it; such an error passes unchanged, and others get the general text.
        etapaPropria_ = false;
        // Clears the flag on each way out, an exception included. Left set, it would stop the
        // lists from following the grid.
        struct Fim {
            bool &f;
            ~Fim() { f = false; }
        } fim{gravando_};
        try {
            TfrmRegistroComercial::actSalvarExecute();
        } catch (const std::exception &e) {
            // Rolled back by now: the registration, its lists and their audit together.
            if (etapaPropria_)
                throw;
            throw Error(u"Erro ao salvar o registro de entregas. Msg.Original: "_s +
                        errorMessage(e));
        }
    }
    // If the registration is still being edited, the counter is kept, so the numbering of new
    // lines goes on from where it was.
    if (!editando())
        contador_ = 0;
    habilitaBotoes();
}

// Lines confirmed on the tabs exist only in the lists, which the base action does not know.
// Reading the lists again from the database is what undoes them.
void TfrmRetornoRegistroEntrega::actCancelarExecute()
{
    descartaEdicoes();
    TfrmRegistroComercial::actCancelarExecute();
    contador_ = 0;
    carregaListas();
}

void TfrmRetornoRegistroEntrega::antesDeGravar(bool)
{
    imagemAntes_.clear();
    // The audit's earlier image is built before the stamps below and before the row is written;
    // depoisDeGravar builds the later one.
    app::MontaImagemRegistro(registros(), u"OV"_s, imagemAntes_);
    // A nickname longer than 40 characters is stored cut. The change time is the server's, so
    // workstations with different clocks stay comparable.
    registros().FieldByName(u"USUARIO_ALT"_s).SetValue(usuario().nickname.left(40));
    registros().FieldByName(u"DATA_ALT"_s).SetValue(db::DataHoraServidor(conexao()));
}

void TfrmRetornoRegistroEntrega::depoisDeGravar(bool)
{
    // Taken once, so the audit row and the items written below carry the same time.
    const QDateTime agora = db::DataHoraServidor(conexao());
    QString atual;
    app::MontaImagemRegistro(registros(), u"VA"_s, atual);
    // The audit is part of the save: a failure here is thrown on and the registration is not kept
    // without its log.
    try {
        app::GravaLogTabelaObrigatorio(conexao(), kRotina, kTabela, usuario().name, u"SALVAR"_s,
                                       agora, imagemAntes_, atual);
    } catch (const std::exception &e) {
        etapaPropria_ = true;
        throw Error(u"Erro ao salvar log de alterações do registro de entrega! Msg.Original: "_s +
                    errorMessage(e));
    }
    // Its failures carry their step's message.
    etapaPropria_ = true;
    GravaItensRegistroEntrega(conexao(), chave(), conformidades_, naoConformidades_, usuario().name,
                              agora);
    // Cleared once the items are written, so an error later in the save, when control is back in
    // the base form, gets the general message.
    etapaPropria_ = false;
}

// The image has to be built while the row can still be read; aoExcluir uses it after the deletion
// has begun.
void TfrmRetornoRegistroEntrega::antesDeExcluir()
{
    imagemExclusao_.clear();
    app::MontaImagemRegistro(registros(), u"VA"_s, imagemExclusao_);
}

void TfrmRetornoRegistroEntrega::aoExcluir()
{
    // Asked before the transaction began (the template's question): here only the writes.
    ExcluiItensRegistroEntrega(conexao(), chave());
    try {
        // The deleted values go in the last argument, where a save passes its new image, and the
        // earlier image is empty.
        app::GravaLogTabelaObrigatorio(conexao(), kRotina, kTabela, usuario().name, u"EXCLUIR"_s,
                                       db::DataHoraServidor(conexao()), QString(), imagemExclusao_);
    } catch (const std::exception &e) {
        throw Error(u"Erro ao gravar log de exclusão do Registro de entrega! Msg.Original: "_s +
                    errorMessage(e));
    }
}

// Moving to another registration brings its lists along. During an edit it must not, as the
// pending changes exist nowhere else.
void TfrmRetornoRegistroEntrega::registroMudou()
{
    // The save's own moves keep the pending lists it is writing.
    if (!gravando_ && !editando())
        carregaListas();
}

void TfrmRetornoRegistroEntrega::carregaListas()
{
    // The indexes point into the lists about to be replaced. They also have to be -1 before the
    // refill, because the display methods return early while a line is open.
    confEditando_ = ncEditando_ = -1;
    ncNova_ = false;
    // chave() reads fields of the current row, so without a row nothing is queried and the lists
    // and titles become empty.
    const bool temLinha = registros().Active() && !registros().IsEmpty();
    // Each list has its own try: if one cannot be read, it is emptied and the user told, and the
    // other is still loaded.
    try {
        conformidades_ =
            temLinha ? ConformidadesDoRegistro(conexao(), chave()) : QList<ConformidadeRegistro>();
    } catch (const std::exception &e) {
        conformidades_.clear();
        MensagemSistema(u"ERRO ao carregar conformidades!\rMsg.Original: "_s + errorMessage(e),
                        u"E"_s);
    }
    try {
        naoConformidades_ = temLinha ? NaoConformidadesDoRegistro(conexao(), chave())
                                     : QList<NaoConformidadeRegistro>();
    } catch (const std::exception &e) {
        naoConformidades_.clear();
        MensagemSistema(u"ERRO ao carregar não conformidades!\rMsg.Original: "_s + errorMessage(e),
                        u"E"_s);
    }
    titulos_ = temLinha ? TitulosDoRegistro(conexao(), chave()) : QStringList(3, QString());
    mostraTitulos();
    preencheConformidades();
    preencheNaoConformidades();
    habilitaBotoes();
}

void TfrmRetornoRegistroEntrega::pgcRegistroChange()
{
    // Pending answers live in memory while the registration is changed.
    if (editando()) {
        // Only the column titles are read again during an edit; a full reload would throw away the
        // pending lines.
        if (pgcRegistro->currentWidget() == tbsConforme && registros().Active()) {
            titulos_ = TitulosDoRegistro(conexao(), chave());
            mostraTitulos();
        }
        return;
    }
    carregaListas();
}

void TfrmRetornoRegistroEntrega::mostraTitulos()
{
    // value(i) gives empty text when there are fewer than three titles, so a missing title hides
    // its label, field and grid column just as a blank one does. The grid columns are offset by 2,
    // after code and description.
    for (int i = 0; i < 3; ++i) {
        const QString titulo = titulos_.value(i).trimmed();
        lblColuna[i]->setText(titulo);
        lblColuna[i]->setVisible(!titulo.isEmpty());
        edtColuna[i]->setVisible(!titulo.isEmpty());
        grdConformidades->setHorizontalHeaderItem(2 + i, new QTableWidgetItem(titulo));
        grdConformidades->setColumnHidden(2 + i, titulo.isEmpty());
    }
}

void TfrmRetornoRegistroEntrega::preencheConformidades()
{
    const int atual = grdConformidades->currentRow();
    grdConformidades->setRowCount(static_cast<int>(conformidades_.size()));
    for (int r = 0; r < conformidades_.size(); ++r) {
        const ConformidadeRegistro &c = conformidades_[r];
        celula(grdConformidades, r, 0, QString::number(c.item));
        celula(grdConformidades, r, 1, c.descricao);
        celula(grdConformidades, r, 2, c.coluna1);
        celula(grdConformidades, r, 3, c.coluna2);
        celula(grdConformidades, r, 4, c.coluna3);
    }
    // Keeps the selection across a refill as far as the rows allow: with row 4 current and three
    // rows left it goes to 2, and with none current (-1) to 0. The empty list is handled apart
    // because std::clamp is undefined when its upper bound, here -1, is below the lower.
    grdConformidades->setCurrentCell(
        conformidades_.isEmpty() ? -1 : std::clamp(atual, 0, int(conformidades_.size()) - 1), 0);
    // Called directly because the table emits no change signal when the current cell stays where
    // it was, though the record behind it may have changed.
    mostraConformidade();
}

void TfrmRetornoRegistroEntrega::preencheNaoConformidades()
{
    const int atual = grdNaoConformidades->currentRow();
    grdNaoConformidades->setRowCount(static_cast<int>(naoConformidades_.size()));
    for (int r = 0; r < naoConformidades_.size(); ++r) {
        const NaoConformidadeRegistro &n = naoConformidades_[r];
        // The list holds only the product's code, so alpha code and description are looked up for
        // each line that has one, at each refill. An unknown product leaves those two cells blank
        // and the line stays visible.
        const std::optional<ProdutoRegistro> p =
            n.codProd.trimmed().isEmpty()
                ? std::nullopt
                : ProdutoPorCodigoExibicao(conexao(), empresa(), n.codProd);
        celula(grdNaoConformidades, r, 0, QString::number(n.item));
        celula(grdNaoConformidades, r, 1, p ? p->codigoAlfa : QString());
        celula(grdNaoConformidades, r, 2, p ? p->descricao : QString());
        celula(grdNaoConformidades, r, 3, quantidade(n.qtdeNf));
        celula(grdNaoConformidades, r, 4, quantidade(n.qtdeEntregue));
        celula(grdNaoConformidades, r, 5, n.consideracao);
        celula(grdNaoConformidades, r, 6, n.codProd);
    }
    // After removing the last of three lines, row 2 is no longer valid and the selection goes to
    // row 1.
    grdNaoConformidades->setCurrentCell(
        naoConformidades_.isEmpty() ? -1 : std::clamp(atual, 0, int(naoConformidades_.size()) - 1),
        0);
    mostraNaoConformidade();
}

void TfrmRetornoRegistroEntrega::mostraConformidade()
{
    // While a line is open the fields hold what the user is typing, and a refresh would overwrite
    // it.
    if (confEditando_ >= 0)
        return;
    // With no current row, -1, an empty record is shown, which clears the fields.
    const int r = grdConformidades->currentRow();
    const ConformidadeRegistro c =
        r >= 0 && r < conformidades_.size() ? conformidades_[r] : ConformidadeRegistro();
    edtProcedimento->setText(c.descricao);
    edtCodigoConf->setText(c.item ? QString::number(c.item) : QString());
    edtColuna[0]->setText(c.coluna1);
    edtColuna[1]->setText(c.coluna2);
    edtColuna[2]->setText(c.coluna3);
    habilitaBotoes();
}

void TfrmRetornoRegistroEntrega::mostraNaoConformidade()
{
    if (ncEditando_ >= 0)
        return;
    const int r = grdNaoConformidades->currentRow();
    const NaoConformidadeRegistro n =
        r >= 0 && r < naoConformidades_.size() ? naoConformidades_[r] : NaoConformidadeRegistro();
    edtProduto->setText(n.codProd);
    edtItem->setText(n.item ? QString::number(n.item) : QString());
    edtQtdeNF->setText(quantidade(n.qtdeNf));
    edtQtdeEntregue->setText(quantidade(n.qtdeEntregue));
    edtConsideracoes->setText(n.consideracao);
    // Taken from the grid cell, which spares a product query at each move. The row must therefore
    // be filled before it becomes current.
    edtDescricaoProduto->setText(r >= 0 ? grdNaoConformidades->item(r, 2)->text() : QString());
    habilitaBotoes();
}

// Sets all buttons and fields from three facts: whether the registration is being edited and
// whether a conformity or a non-conformity line is open. Whatever changes one of them has to end
// here, directly or through a refill.
void TfrmRetornoRegistroEntrega::habilitaBotoes()
{
    const bool alterando = editando();
    const bool conf = confEditando_ >= 0;
    btnEditarConf->setEnabled(alterando && !conf);
    btnSalvarConf->setEnabled(alterando && conf);
    btnCancelarConf->setEnabled(alterando && conf);
    for (QLineEdit *e : edtColuna)
        e->setReadOnly(!conf);
    const bool nc = ncEditando_ >= 0;
    const int r = grdNaoConformidades->currentRow();
    btnAdicionarNC->setEnabled(alterando && !nc);
    btnRemoverNC->setEnabled(alterando && !nc);
    btnEditarNC->setEnabled(alterando && !nc && r >= 0 && r < naoConformidades_.size() &&
                            naoConformidades_[r].item > 0);
    btnSalvarNC->setEnabled(alterando && nc);
    btnCancelarNC->setEnabled(alterando && nc);
    btnPesquisarProduto->setEnabled(alterando && nc);
    for (QLineEdit *e : {edtProduto, edtQtdeNF, edtQtdeEntregue, edtConsideracoes})
        e->setReadOnly(!nc);
    // A grid is locked while one of its lines is open, so the current row cannot leave the line
    // that the edit index names.
    grdConformidades->setEnabled(!conf);
    grdNaoConformidades->setEnabled(!nc);
}

void TfrmRetornoRegistroEntrega::descartaEdicoes()
{
    // Only a new line has to be taken out. An existing one still has its old values in the list,
    // since typed text is copied there only by the line's Salvar button.
    if (ncEditando_ >= 0 && ncNova_)
        naoConformidades_.removeAt(ncEditando_);
    confEditando_ = ncEditando_ = -1;
    ncNova_ = false;
    preencheConformidades();
    preencheNaoConformidades();
}

// --- Conformity buttons.

void TfrmRetornoRegistroEntrega::btnEditarConfClick()
{
    const int r = grdConformidades->currentRow();
    // A conformity without a description cannot be answered, so the button does nothing on it.
    if (!editando() || r < 0 || r >= conformidades_.size() ||
        conformidades_[r].descricao.trimmed().isEmpty())
        return;
    confEditando_ = r;
    habilitaBotoes();
    // The cursor goes to the first column that has a title; mostraTitulos has hidden the others.
    for (QLineEdit *e : edtColuna)
        if (e->isVisibleTo(this)) {
            e->setFocus();
            break;
        }
}

void TfrmRetornoRegistroEntrega::btnSalvarConfClick()
{
    if (confEditando_ < 0)
        return;
    // Only the three answers are taken from the fields; the item and its description keep their
    // loaded values.
    ConformidadeRegistro &c = conformidades_[confEditando_];
    c.coluna1 = edtColuna[0]->text();
    c.coluna2 = edtColuna[1]->text();
    c.coluna3 = edtColuna[2]->text();
    // Reset before the refill, otherwise mostraConformidade would return early and the grid would
    // stay locked.
    confEditando_ = -1;
    preencheConformidades();
    btnEditarConf->setFocus();
}

void TfrmRetornoRegistroEntrega::btnCancelarConfClick()
{
    // The typed text needs no undoing: with the index back at -1, the refill writes the list's
    // values over it.
    confEditando_ = -1;
    preencheConformidades();
}

// --- Non-conformity buttons.

void TfrmRetornoRegistroEntrega::btnAdicionarNCClick()
{
    if (!editando() || ncEditando_ >= 0)
        return;
    NaoConformidadeRegistro n;
    n.item = ProximoItemNaoConformidade(naoConformidades_, contador_);
    contador_ = n.item;
    naoConformidades_.append(n);
    preencheNaoConformidades();
    // The new row is made current and shown while ncEditando_ is still -1, which clears the
    // fields. With the index set first, mostraNaoConformidade would return early and the previous
    // line's text would remain.
    grdNaoConformidades->setCurrentCell(static_cast<int>(naoConformidades_.size()) - 1, 0);
    mostraNaoConformidade();
    ncEditando_ = static_cast<int>(naoConformidades_.size()) - 1;
    ncNova_ = true;
    habilitaBotoes();
    edtProduto->setFocus();
}

void TfrmRetornoRegistroEntrega::btnEditarNCClick()
{
    const int r = grdNaoConformidades->currentRow();
    if (!editando() || ncEditando_ >= 0 || r < 0 || r >= naoConformidades_.size())
        return;
    ncEditando_ = r;
    // Marks the line as an existing one, so that cancelling keeps it in the list.
    ncNova_ = false;
    habilitaBotoes();
    edtProduto->setFocus();
}

void TfrmRetornoRegistroEntrega::btnSalvarNCClick()
{
    if (ncEditando_ < 0)
        return;
    // Works on a copy: if the check refuses it, the list is unchanged and the line stays open for
    // correction.
    NaoConformidadeRegistro n = naoConformidades_[ncEditando_];
    n.codProd = edtProduto->text().trimmed();
    n.qtdeNf = ValorDigitado(edtQtdeNF->text());
    n.qtdeEntregue = ValorDigitado(edtQtdeEntregue->text());
    n.consideracao = edtConsideracoes->text();
    if (const RecusaNaoConformidade r = VerificaNaoConformidade(n)) {
        MensagemSistema(r.mensagem, u"I"_s);
        // The refusal names the column at fault and the cursor goes to its field; a name not
        // listed here leads to the remarks.
        QLineEdit *alvo = r.campo == u"COD_PROD"_s        ? edtProduto
                          : r.campo == u"QTDE_ENTREGUE"_s ? edtQtdeEntregue
                          : r.campo == u"QTDE_NF"_s       ? edtQtdeNF
                                                          : edtConsideracoes;
        alvo->setFocus();
        return;
    }
    naoConformidades_[ncEditando_] = n;
    ncEditando_ = -1;
    ncNova_ = false;
    preencheNaoConformidades();
}

void TfrmRetornoRegistroEntrega::btnCancelarNCClick()
{
    if (ncEditando_ >= 0 && ncNova_)
        naoConformidades_.removeAt(ncEditando_);
    ncEditando_ = -1;
    ncNova_ = false;
    preencheNaoConformidades();
}

void TfrmRetornoRegistroEntrega::btnRemoverNCClick()
{
    // The line leaves the in-memory list only; the stored one is untouched until the registration
    // is saved. contador_ does not go back with it.
    const int r = grdNaoConformidades->currentRow();
    if (!editando() || ncEditando_ >= 0 || r < 0 || r >= naoConformidades_.size())
        return;
    naoConformidades_.removeAt(r);
    preencheNaoConformidades();
}

// Checks the typed product and shows its description; the code itself enters the list only at the
// line's Salvar. With no open line or an empty field there is nothing to check and the result is
// true.
bool TfrmRetornoRegistroEntrega::edtProdutoExit()
{
    if (ncEditando_ < 0 || edtProduto->text().trimmed().isEmpty())
        return true;
    const std::optional<ProdutoRegistro> p =
        ProdutoPorCodigoExibicao(conexao(), empresa(), edtProduto->text());
    if (!p) {
        MensagemSistema(u"Produto não cadastrado"_s, u"I"_s);
        edtProduto->setFocus();
        return false;
    }
    edtDescricaoProduto->setText(p->descricao);
    return true;
}

void TfrmRetornoRegistroEntrega::btnPesquisarProdutoClick()
{
    if (ncEditando_ < 0)
        return;
    QWidget *lookup = CriaFormPorNome(u"TF_tabProd"_s);
    if (!lookup) {
        MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
        return;
    }
    // Without a parent the lookup is a window of its own. Nothing else would then delete it, so it
    // does so itself when closed.
    lookup->setParent(nullptr);
    lookup->setAttribute(Qt::WA_DeleteOnClose);
    lookup->move(10, 0);
    // The lookup is known only as a QWidget, so the signal is searched for by name at run time. If
    // the form does not have it, the window still opens but no choice comes back.
    if (lookup->metaObject()->indexOfSignal("ProdutoSelecionado(int)") >= 0)
        connect(lookup, SIGNAL(ProdutoSelecionado(int)), this, SLOT(produtoEscolhido(int)));
    lookup->show();
}

void TfrmRetornoRegistroEntrega::produtoEscolhido(int codProd)
{
    // The lookup is not modal, so a choice can arrive after the line was saved or cancelled; it is
    // then ignored, as is a code that is not positive.
    if (ncEditando_ < 0 || codProd <= 0)
        return;
    edtProduto->setText(stock::RetornaCodigoProdutoExibicao(conexao(), empresa(), codProd));
    // setText from code does not emit editingFinished, so the check that fills in the description
    // is called here.
    edtProdutoExit();
}

} // namespace tarvo::logistics
