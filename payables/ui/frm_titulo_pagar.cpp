/*
 * Builds and drives the entry window for one payable title: a header of typed fields above tabs
 * for instalments, result account, apportionment and audit data. Most header values live in plain
 * widgets and are copied from the shared title dataset when the window is first shown, then back
 * by gravaCampos before any step that needs them there. Instalments live in their own dataset,
 * shown in a read-only grid and changed through a dialog, a generator or a small panel under the
 * grid. Saving stores the widgets, verifies the title, may ask a question, and only then writes
 * and closes. Closing cancels pending edits and releases the instalment dataset, so the data
 * module outlives the window with nothing half typed.
 */
#include "payables/ui/frm_titulo_pagar.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/tarvo_application.h"
#include "payables/cadastro_titulo_pagar.h"
#include "payables/contas_despesas.h"
#include "payables/tdm_pagar.h"
#include "payables/ui/frm_parcelas_cp.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

db::Field &campo(db::Dataset &d, const char *nome)
{
    return d.FieldByName(QString::fromLatin1(nome));
}

// A maximum of 0 leaves the length unlimited, and an empty pattern leaves the text free. The
// validator is a child of the edit and goes with it.
QLineEdit *edit(QWidget *pai, const char *nome, int maximo = 0, const QString &padrao = QString())
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (maximo > 0)
        e->setMaxLength(maximo);
    if (!padrao.isEmpty())
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(padrao), e));
    return e;
}

// The mask makes the user type digits between fixed slashes, so an untouched field holds only the
// slashes and is not an empty string. Test it through dataDe and isValid, not with isEmpty.
QLineEdit *editData(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setInputMask(u"99/99/9999;_"_s);
    return e;
}

QComboBox *combo(QWidget *pai, const char *nome)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

// textEdited comes only from typing, not from setText, so the handler does not call itself.
// setText sends the cursor to the end, hence the saved position: without it a letter typed in the
// middle of a word would throw the cursor past the last one. Text set by code does not pass here,
// which is why gravaCampos converts to upper case again.
void maiusculas(QLineEdit *e)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const int cursor = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(cursor);
    });
}

// Gives an invalid date for a blank or partly typed field and for a day that does not exist:
// 31/02/2024 fits the mask but not the calendar. Callers must test isValid before they use the
// result.
QDate dataDe(const QLineEdit *e)
{
    return QDate::fromString(e->text(), u"dd/MM/yyyy"_s);
}

// The counterpart of dataDe: an invalid date becomes an empty text, which leaves the masked field
// blank.
QString textoData(const QDate &d)
{
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}

// The code of a combo's item, 0 for the empty one.
int codigo(const QComboBox *c)
{
    return c->currentData().toInt();
}

// Selects by the code kept as item data, not by the text. A null code or one the list lacks falls
// back to index 0, the blank item in the lists filled by preenche; the branch combo has no blank
// item, so there it is the first branch. The list must be filled before this is called.
void escolhe(QComboBox *c, const QVariant &codigo)
{
    const int i = codigo.isNull() ? 0 : c->findData(codigo.toInt());
    c->setCurrentIndex(i < 0 ? 0 : i);
}

// The query's first column is the code and the second the text. The blank item with code 0 goes in
// before the query runs, so a query that fails still leaves a usable combo with just that item.
void preenche(QComboBox *c, db::Database &db, const QString &sql, const QVariantList &valores)
{
    c->clear();
    c->addItem(QString(), 0);
    QSqlQuery q = db.exec(sql, valores);
    while (q.next())
        c->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
}

// Same layout as the query version, read from an open dataset whose cursor ends past the last row.
// Combos filled from one dataset with the same key column hold the same codes, which lets one
// combo position another.
void preenche(QComboBox *c, db::Dataset &d, const char *chave, const char *texto)
{
    c->clear();
    c->addItem(QString(), 0);
    for (d.First(); !d.Eof(); d.Next())
        c->addItem(campo(d, texto).AsString().trimmed(), campo(d, chave).AsInteger());
}

// Harmless to call when nothing is pending: a closed dataset or one that is merely browsing is
// left alone. The closing and cancelling paths rely on this, since they do not know whether a row
// was being typed.
void cancelaEdicao(db::Dataset &d)
{
    if (d.Active() &&
        (d.State() == db::DatasetState::Edit || d.State() == db::DatasetState::Insert))
        d.Cancel();
}

} // namespace

// Only builds the widgets; lists and values are loaded at the first show. The data module is held
// by reference and must outlive the window, which deletes itself when closed, so it has to be
// created with new and not on the stack.
TF_cadtitulos::TF_cadtitulos(Tdm_pagar &dm, const ModoTituloPagar &modo, QWidget *parent)
    : QWidget(parent), dm_(dm), modo_(modo)
{
    setObjectName(u"F_cadtitulos"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *barra = new QToolBar(this);
    actSalvar = barra->addAction(u"Salvar"_s);
    actSalvar->setObjectName(u"actSalvar"_s);
    actSalvar->setShortcut(QKeySequence(u"Ctrl+S"_s));
    actAjuda = barra->addAction(u"Ajuda"_s);
    actAjuda->setObjectName(u"actAjuda"_s);
    actAjuda->setShortcut(QKeySequence(Qt::Key_F1));
    connect(actSalvar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actSalvarExecute(); }); });
    connect(actAjuda, &QAction::triggered, this, [this] { AbreAjudaAntiga(this); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(barra);
    layout->addWidget(montaCabecalho());
    pgcTitulo = new QTabWidget(this);
    pgcTitulo->setObjectName(u"pgcTitulo"_s);
    pgcTitulo->addTab(montaParcelas(), u"Parcelas"_s);
    pgcTitulo->addTab(montaContabil(), u"Contábil"_s);
    pgcTitulo->addTab(montaRateio(), u"Rateio"_s);
    pgcTitulo->addTab(montaAuditoria(), u"Auditoria"_s);
    layout->addWidget(pgcTitulo, 1);
    // The instalment dialog is reached through a member callable instead of a direct call, so it
    // can be replaced without touching btnIncluirParcelaClick. The dialog is modal: when the call
    // returns the user has finished with it.
    abreDialogoParcelas = [this](const TituloEmEntrada &t) {
        TfrmParcelasCP dialogo(dm_, t, this);
        dialogo.exec();
    };
    // Installed after all the tabs are built, since these combos come from both the header and the
    // accounting tab and the pointers must be set by then.
    for (QComboBox *c : {cbContaConta, cbContaDescricao, cbContaReduzido, dblckCodCusto,
                         dblckDescCusto, dblckHistPadrao})
        c->installEventFilter(this);
    edtValorParcela->installEventFilter(this);
    edtObsParcela->installEventFilter(this);
    resize(1000, 640);
}

TF_cadtitulos::~TF_cadtitulos()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    // The grid lets go of the model before the child widgets are destroyed. closeEvent may have
    // done this already, and doing it again changes nothing; this covers a window destroyed
    // without being closed.
    grdParcelas->setModel(nullptr);
}

QString TF_cadtitulos::Caption()
{
    return u":: Inclusão de Títulos a Pagar ::"_s;
}

// Lays the fields out from a table in which each entry gives the label's row, the column and the
// column span; the field goes one row below its label. Documento at row 2, column 0 has its label
// in row 2 and its edit in row 3, so label rows advance by two. An empty label leaves its cell
// free.
QWidget *TF_cadtitulos::montaCabecalho()
{
    auto *box = new QWidget(this);
    auto *g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    dblcboxFil = combo(box, "dblcboxFil");
    // Nine digits at most, here and in the document and title numbers, keep the value within an
    // int: 999999999 is below 2147483647, so toInt cannot overflow.
    Eforn = edit(box, "Eforn", 9, u"[0-9]*"_s);
    Eforn->setReadOnly(true); // the title keeps the maintenance window's creditor
    lblforn = new QLabel(box);
    lblforn->setObjectName(u"lblforn"_s);
    dbDoc = edit(box, "dbDoc", 9, u"[0-9]*"_s);
    dbEspecie = edit(box, "dbEspecie", 5);
    dbSerie = edit(box, "dbSerie", 10);
    maiusculas(dbEspecie);
    maiusculas(dbSerie);
    db_titulo = edit(box, "db_titulo", 9, u"[0-9]*"_s);
    wwdbcbbTipo = combo(box, "wwdbcbbTipo");
    wwdbcbbTipo->addItems({u"CH"_s, u"NF"_s, u"PD"_s});
    wwdbcbbTipoInc = combo(box, "wwdbcbbTipoInc");
    wwdbcbbTipoInc->addItem(u"0-Automática"_s, u"0"_s);
    wwdbcbbTipoInc->addItem(u"1-Manual"_s, u"1"_s);
    wwdbcbbTipoInc->setEnabled(false);
    db_dtemissao = editData(box, "db_dtemissao");
    // Takes dots as well as a decimal comma with up to two digits, so 1.234,56 can be typed here.
    // The instalment value has a narrower pattern, without dots.
    db_vrtotal = edit(box, "db_vrtotal", 18, u"[0-9.]*(,[0-9]{0,2})?"_s);
    wwdbcbbTipoOp = combo(box, "wwdbcbbTipoOp");
    wwdbcbbTipoOp->addItem(u"Efetivo"_s, u"E"_s);
    wwdbcbbTipoOp->addItem(u"Previsão"_s, u"P"_s);
    lk_condicao = combo(box, "lk_condicao");
    dblckHistPadrao = combo(box, "dblckHistPadrao");
    DBMemo1 = edit(box, "DBMemo1", 80);
    maiusculas(DBMemo1);
    dblckCodCusto = combo(box, "dblckCodCusto");
    dblckDescCusto = combo(box, "dblckDescCusto");
    cbLinhaDig = new QCheckBox(u"Linha Digitável"_s, box);
    cbLinhaDig->setObjectName(u"cbLinhaDig"_s);
    const QList<std::tuple<const char *, QWidget *, int, int, int>> campos{
        {"Filial", dblcboxFil, 0, 0, 3},
        {"Fornecedor", Eforn, 0, 3, 1},
        {"", lblforn, 0, 4, 4},
        {"Documento", dbDoc, 2, 0, 1},
        {"Espécie", dbEspecie, 2, 1, 1},
        {"Série", dbSerie, 2, 2, 1},
        {"Núm.Lancto", db_titulo, 2, 3, 1},
        {"Tipo", wwdbcbbTipo, 2, 4, 1},
        {"Tipo de Inclusão", wwdbcbbTipoInc, 2, 5, 1},
        {"Data Emissão", db_dtemissao, 2, 6, 1},
        {"Vr.Total", db_vrtotal, 2, 7, 1},
        {"Tipo de Operação", wwdbcbbTipoOp, 4, 0, 2},
        {"Cond. Pagto", lk_condicao, 4, 2, 3},
        {"Historico Padrão", dblckHistPadrao, 4, 5, 3},
        {"Observação", DBMemo1, 6, 0, 5},
        {"Centro de Custo", dblckCodCusto, 6, 5, 1},
        {"", dblckDescCusto, 6, 6, 2}};
    for (const auto &[rotulo, w, linha, coluna, largura] : campos) {
        if (*rotulo)
            g->addWidget(new QLabel(QString::fromUtf8(rotulo), box), linha, coluna);
        g->addWidget(w, linha + 1, coluna, 1, largura);
    }
    // Finds the creditor label by its grid position, row 0 and column 3, as set in the table
    // above. Moving that entry means changing this line too, or another label is renamed or the
    // cast gives null.
    if (modo_.despesa)
        qobject_cast<QLabel *>(g->itemAtPosition(0, 3)->widget())->setText(u"Despesa"_s);
    pnlBoleto = new QGroupBox(u"Boleto Anexo"_s, box);
    pnlBoleto->setObjectName(u"pnlBoleto"_s);
    edtCodBarras = edit(pnlBoleto, "edtCodBarras", 44, u"[0-9]*"_s);
    btnConfirmaBoleto = new QPushButton(u"Confirmar"_s, pnlBoleto);
    btnConfirmaBoleto->setObjectName(u"btnConfirmaBoleto"_s);
    auto *fechar = new QPushButton(u"Fechar"_s, pnlBoleto);
    auto *b = new QHBoxLayout(pnlBoleto);
    b->addWidget(edtCodBarras, 1);
    b->addWidget(btnConfirmaBoleto);
    b->addWidget(fechar);
    pnlBoleto->hide();
    g->addWidget(cbLinhaDig, 8, 0, 1, 2);
    g->addWidget(pnlBoleto, 8, 2, 1, 6);
    connect(cbLinhaDig, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { cbLinhaDigClick(); }); });
    connect(btnConfirmaBoleto, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnConfirmaBoletoClick(); }); });
    connect(fechar, &QPushButton::clicked, pnlBoleto, &QWidget::hide);
    // editingFinished comes with Enter and also when the field loses the focus, so both lead to
    // the confirm button. The text stays selected, so that on a return to the field new typing
    // replaces it.
    connect(edtCodBarras, &QLineEdit::editingFinished, this, [this] {
        edtCodBarras->selectAll();
        btnConfirmaBoleto->setFocus();
    });
    connect(dblckHistPadrao, &QComboBox::activated, this,
            [this] { ui::guarded([this] { historicoEscolhido(); }); });
    // activated is sent for a user's choice and not for setCurrentIndex, so positioning the twin
    // combo does not come back here in a loop.
    for (QComboBox *c : {dblckCodCusto, dblckDescCusto})
        connect(c, &QComboBox::activated, this, [this, c] { custoEscolhido(c); });
    for (QLineEdit *e : {dbDoc, dbEspecie, dbSerie, db_titulo, db_dtemissao, db_vrtotal, DBMemo1})
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    return box;
}

// Builds the grid, its buttons and the hidden panel where one instalment is typed. The grid itself
// cannot be edited: changes to a row go through the panel, so the paid check and the validation
// are not bypassed.
QWidget *TF_cadtitulos::montaParcelas()
{
    tbsParcelas = new QWidget(this);
    tbsParcelas->setObjectName(u"tbsParcelas"_s);
    auto *v = new QVBoxLayout(tbsParcelas);
    grdParcelas = new QTableView(tbsParcelas);
    grdParcelas->setObjectName(u"grdParcelas"_s);
    grdParcelas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdParcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The model reads the shared instalment dataset directly, so the grid follows its rows and its
    // current row is the one the buttons act on. The grid owns the model, not the dataset.
    auto *modelo = new db::DatasetModel(&dm_.TB_PARCELAS, grdParcelas);
    QList<db::DatasetModel::Column> colunas;
    for (const auto &[f, t] : {std::pair{"PARCELA", "Parc."},
                               {"VR_PARCELA", "Vlr.Parc."},
                               {"DT_VENCTO", "Vencto"},
                               {"DT_PAGTO", "Dt.Pagto"},
                               {"JUROS", "Juros"},
                               {"DESCONTOS", "Descontos"},
                               {"VR_PAGO", "Vr.Pago"},
                               {"DT_VENCTO_ORIG", "Dt.Vencto Orig."},
                               {"OBS", "Observação"}})
        colunas.append({QLatin1String(f), QString::fromUtf8(t)});
    modelo->setColumns(colunas);
    modelo->setReadOnly(true);
    grdParcelas->setModel(modelo);
    v->addWidget(grdParcelas, 1);
    auto *botoes = new QHBoxLayout;
    btnIncluirParcela = new QPushButton(u"&Incluir Parcela"_s, tbsParcelas);
    btnAlterarParcela = new QPushButton(u"&Alterar Parcela"_s, tbsParcelas);
    btnExcluirParcela = new QPushButton(u"&Excluir Parcela"_s, tbsParcelas);
    btnRecalcular = new QPushButton(u"&Recalcular"_s, tbsParcelas);
    btnRecalcular->setObjectName(u"btnRecalcular"_s);
    btnRecalcular->hide();
    // Pairs each button with its method so that one loop adds and connects them all. The method
    // pointer is copied into the handler, which runs long after the loop has ended, and guarded
    // wraps the call.
    const QList<std::pair<QPushButton *, void (TF_cadtitulos::*)()>> acoes{
        {btnIncluirParcela, &TF_cadtitulos::btnIncluirParcelaClick},
        {btnAlterarParcela, &TF_cadtitulos::btnAlterarParcelaClick},
        {btnExcluirParcela, &TF_cadtitulos::btnExcluirParcelaClick},
        {btnRecalcular, &TF_cadtitulos::btnRecalcularClick}};
    for (const auto &[botao, acao] : acoes) {
        botoes->addWidget(botao);
        connect(botao, &QPushButton::clicked, this,
                [this, a = acao] { ui::guarded([this, a] { (this->*a)(); }); });
    }
    botoes->addStretch(1);
    v->addLayout(botoes);
    pnlParcela = new QGroupBox(tbsParcelas);
    pnlParcela->setObjectName(u"pnlParcela"_s);
    edtValorParcela = edit(pnlParcela, "edtValorParcela", 18, u"[0-9]*(,[0-9]{0,2})?"_s);
    edtVenctoParcela = editData(pnlParcela, "edtVenctoParcela");
    edtObsParcela = edit(pnlParcela, "edtObsParcela", 40);
    maiusculas(edtObsParcela);
    auto *salvar = new QPushButton(u"&Salvar"_s, pnlParcela);
    auto *cancelar = new QPushButton(u"Cancelar"_s, pnlParcela);
    auto *p = new QGridLayout(pnlParcela);
    p->addWidget(new QLabel(u"Valor"_s, pnlParcela), 0, 0);
    p->addWidget(new QLabel(u"Vencimento"_s, pnlParcela), 0, 1);
    p->addWidget(new QLabel(u"Obs"_s, pnlParcela), 0, 2);
    p->addWidget(edtValorParcela, 1, 0);
    p->addWidget(edtVenctoParcela, 1, 1);
    p->addWidget(edtObsParcela, 1, 2);
    p->addWidget(salvar, 1, 3);
    p->addWidget(cancelar, 1, 4);
    pnlParcela->hide();
    v->addWidget(pnlParcela);
    connect(salvar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnSalvarParcelaClick(); }); });
    connect(cancelar, &QPushButton::clicked, this, [this] { btnCancelarParcelaClick(); });
    return tbsParcelas;
}

// The three combos show the same accounts by number, description and reduced code, and all carry
// the reduced code as item data. That shared key lets contaEscolhida keep them on one account.
QWidget *TF_cadtitulos::montaContabil()
{
    tbsContabil = new QWidget(this);
    auto *g = new QGridLayout(tbsContabil);
    cbContaConta = combo(tbsContabil, "cbContaConta");
    cbContaDescricao = combo(tbsContabil, "cbContaDescricao");
    cbContaReduzido = combo(tbsContabil, "cbContaReduzido");
    g->addWidget(new QLabel(u"Conta"_s, tbsContabil), 0, 0);
    g->addWidget(new QLabel(u"Descrição"_s, tbsContabil), 0, 1);
    g->addWidget(new QLabel(u"Cód. Reduzido"_s, tbsContabil), 0, 2);
    g->addWidget(cbContaConta, 1, 0);
    g->addWidget(cbContaDescricao, 1, 1);
    g->addWidget(cbContaReduzido, 1, 2);
    g->setColumnStretch(1, 1);
    g->setRowStretch(2, 1);
    for (QComboBox *c : {cbContaConta, cbContaDescricao, cbContaReduzido})
        connect(c, &QComboBox::activated, this, [this, c] { contaEscolhida(c); });
    return tbsContabil;
}

// The order of the types and of the code fields is a contract: type index 1, 2 or 3 matches the
// field in grid column 1, 2 or 3, and index 0 means none. ajustaRateio depends on it, so a new
// type needs its field at the same position.
QWidget *TF_cadtitulos::montaRateio()
{
    tbsRateio = new QWidget(this);
    auto *g = new QGridLayout(tbsRateio);
    cbTipoRateio = combo(tbsRateio, "cbTipoRateio");
    cbTipoRateio->addItems({u"Nenhum"_s, u"Cliente"_s, u"Rede"_s, u"Vendedor"_s});
    edtCodCliRateio = edit(tbsRateio, "edtCodCliRateio", 9, u"[0-9]*"_s);
    cbRede = combo(tbsRateio, "cbRede");
    cbVendedor = combo(tbsRateio, "cbVendedor");
    g->addWidget(new QLabel(u"Tipo"_s, tbsRateio), 0, 0);
    g->addWidget(cbTipoRateio, 1, 0);
    const QList<std::pair<const char *, QWidget *>> codigos{
        {"Cliente", edtCodCliRateio}, {"Rede", cbRede}, {"Vendedor", cbVendedor}};
    for (int i = 0; i < codigos.size(); ++i) {
        auto *rotulo = new QLabel(QString::fromUtf8(codigos[i].first), tbsRateio);
        rotulo->setBuddy(codigos[i].second);
        g->addWidget(rotulo, 0, i + 1);
        g->addWidget(codigos[i].second, 1, i + 1);
    }
    g->setRowStretch(2, 1);
    // Uses currentIndexChanged and not activated, so the fields also follow a type set by code
    // while a title is loaded. It is connected after the items are added and the code fields
    // exist.
    connect(cbTipoRateio, &QComboBox::currentIndexChanged, this, [this] { ajustaRateio(); });
    return tbsRateio;
}

// Read-only fields in two columns, each label above its value. The row is i / 2 * 2 by integer
// division: the fourth entry, i = 3, gives row 2 and column 1, with its value in row 3. The pairs
// kept in auditoria_ let carregaCampos fill them by field name.
QWidget *TF_cadtitulos::montaAuditoria()
{
    auto *w = new QWidget(this);
    auto *g = new QGridLayout(w);
    int i = 0;
    for (const auto &[f, t] : {std::pair{"USUARIO_INC", "Usuário Inclusão"},
                               {"DT_INC", "Data Inclusão"},
                               {"USUARIO", "Usuário Alteração"},
                               {"DT_ALTERA", "Data Alteração"}}) {
        auto *e = new QLineEdit(w);
        e->setObjectName(u"edt"_s + QLatin1String(f));
        e->setReadOnly(true);
        g->addWidget(new QLabel(QString::fromUtf8(t), w), i / 2 * 2, i % 2);
        g->addWidget(e, i / 2 * 2 + 1, i % 2);
        auditoria_.append({QLatin1String(f), e});
        ++i;
    }
    g->setRowStretch(4, 1);
    return w;
}

// Must run before carregaCampos, as escolhe can only select codes that are already listed. An
// error in the main lists goes up to the caller and stops the loading, while sellers and networks,
// used just for apportionment, report theirs and let the window open.
void TF_cadtitulos::carregaListas()
{
    db::Database &db = dm_.Connection();
    dblcboxFil->clear();
    QSqlQuery f =
        db.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? ORDER BY COD_DIV"_s,
                {modo_.empresa});
    // Branches get no blank item, so the first one is selected as soon as it is added. The prefix
    // is fixed text and not padding: code 1 shows as 001 and code 12 as 0012.
    while (f.next())
        dblcboxFil->addItem(u"00"_s + f.value(0).toString() + u"-"_s +
                                f.value(1).toString().trimmed(),
                            f.value(0).toInt());
    preenche(
        lk_condicao, db,
        u"SELECT COD_PAGTO, DESCRICAO FROM TCPG WHERE COD_EMP = ? ORDER BY DESCRICAO, COD_PAGTO"_s,
        {modo_.empresa});
    dm_.AbreListas();
    preenche(dblckHistPadrao, dm_.adodtsHistPadrao, "COD_HIST", "DESCRICAO");
    preenche(dblckCodCusto, dm_.adodtsCentroCusto, "COD_CUSTOS", "COD_CUSTOS");
    preenche(dblckDescCusto, dm_.adodtsCentroCusto, "COD_CUSTOS", "DESCRICAO");
    preenche(cbContaConta, dm_.adodtsPlanoContasAnalit, "COD_REDUZIDO", "COD_CONTA");
    preenche(cbContaDescricao, dm_.adodtsPlanoContasAnalit, "COD_REDUZIDO", "DESCRICAO");
    preenche(cbContaReduzido, dm_.adodtsPlanoContasAnalit, "COD_REDUZIDO", "COD_REDUZIDO");
    try {
        preenche(
            cbVendedor, db,
            u"SELECT COD_VEND, NOME FROM VD_VENDEDOR WHERE COD_EMP = ? AND ATIVO = 'S' ORDER BY NOME"_s,
            {modo_.empresa});
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao carregar VENDEDORES para RATEIO!\nMsg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
    }
    try {
        preenche(cbRede, db,
                 u"SELECT CODIGO, DESCRICAO FROM TREDES WHERE COD_EMP = ? ORDER BY DESCRICAO"_s,
                 {modo_.empresa});
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao carregar REDES para RATEIO!\nMsg.Original: "_s + errorMessage(e),
                        u"E"_s);
    }
}

// Copies the title dataset into the widgets. The operation type is left out here and set by
// showEvent afterwards.
void TF_cadtitulos::carregaCampos()
{
    carregando_ = true;
    db::Dataset &t = dm_.TB_TITULOS;
    escolhe(dblcboxFil, campo(t, "COD_DIV").Value());
    Eforn->setText(campo(t, "COD_FORN").AsString());
    db::Database &db = dm_.Connection();
    const int credor = campo(t, "COD_FORN").AsInteger();
    const QString nome =
        modo_.despesa
            ? db.scalar(
                    u"SELECT DESCRICAO FROM CP_CONTASDESP WHERE COD_EMP = ? AND COD_CONTA = ?"_s,
                    {modo_.empresa, credor})
                  .toString()
                  .trimmed()
            : app::FantasiaFornecedor(db, modo_.empresa, credor).value_or(QString());
    lblforn->setText(nome);
    dbDoc->setText(campo(t, "DOC").AsString());
    dbEspecie->setText(campo(t, "ESPECIE").AsString().trimmed());
    dbSerie->setText(campo(t, "SERIE").AsString().trimmed());
    db_titulo->setText(campo(t, "TITULO").AsString());
    // A type the list lacks (a cash movement's document type) is shown as stored.
    const QString tipo = campo(t, "TIPO_TITULO").AsString().trimmed();
    if (!tipo.isEmpty() && wwdbcbbTipo->findText(tipo) < 0)
        wwdbcbbTipo->addItem(tipo);
    // An empty stored type matches no item, and a combo that is not editable then keeps its
    // selection, the first type in the list.
    wwdbcbbTipo->setCurrentText(tipo);
    wwdbcbbTipoInc->setCurrentIndex(campo(t, "TIPO_INCLUSAO").AsString().trimmed() == u"0"_s ? 0
                                                                                             : 1);
    db_dtemissao->setText(textoData(campo(t, "DT_EMISSAO").AsDate()));
    // A null total is shown blank and not as zero, so a title without a total can be told from one
    // whose total is 0.
    db_vrtotal->setText(campo(t, "VR_TOTAL").IsNull()
                            ? QString()
                            : formatFloat(campo(t, "VR_TOTAL").AsFloat(), 2, false));
    escolhe(lk_condicao, campo(t, "FPG").Value());
    escolhe(dblckHistPadrao, campo(t, "COD_HIST_PADRAO").Value());
    // Remembering the loaded code keeps historicoEscolhido from treating it as a new choice, which
    // would replace the title's stored observation with the standard text.
    historicoLembrado_ = codigo(dblckHistPadrao);
    DBMemo1->setText(campo(t, "OBS").AsString().trimmed());
    for (QComboBox *c : {dblckCodCusto, dblckDescCusto})
        escolhe(c, campo(t, "COD_CUSTOS").Value());
    for (QComboBox *c : {cbContaConta, cbContaDescricao, cbContaReduzido})
        escolhe(c, campo(t, "CONTA_RESULTADO_RED").Value());
    // Clamped to the four listed types, so a stored value of 7 selects index 3 and a negative one
    // selects 0.
    cbTipoRateio->setCurrentIndex(qBound(0, campo(t, "TIPO_RATEIO").AsInteger(), 3));
    edtCodCliRateio->setText(campo(t, "COD_CLI_RATEIO").AsInteger() > 0
                                 ? campo(t, "COD_CLI_RATEIO").AsString()
                                 : QString());
    escolhe(cbRede, campo(t, "COD_REDE_RATEIO").Value());
    escolhe(cbVendedor, campo(t, "COD_VEND_RATEIO").Value());
    edtCodBarras->setText(campo(t, "COD_BARRAS").AsString().trimmed());
    for (const auto &[f, e] : std::as_const(auditoria_))
        e->setText(campo(t, f.toLatin1().constData()).AsString());
    // Called explicitly because setting the type to the index it already has sends no signal. A
    // title with type 0 would otherwise keep all three code fields visible.
    ajustaRateio();
    carregando_ = false;
}

// Copies the widgets into the title dataset without posting it. Anything that reads the title from
// the dataset, such as tituloEmEntrada, the recalculation or the save, must come after this call
// or it works on old values. Creditor and inclusion type are not written, as the user cannot
// change them here.
void TF_cadtitulos::gravaCampos()
{
    db::Dataset &t = dm_.TB_TITULOS;
    const auto inteiroOuNulo = [](db::Field &f, const QString &texto) {
        if (texto.trimmed().isEmpty())
            f.Clear();
        else
            f.SetValue(texto.trimmed().toInt());
    };
    // Code 0 is the combo's blank item, so a blank choice is stored as null and not as a reference
    // to a code 0.
    const auto codigoOuNulo = [](db::Field &f, int c) {
        if (c > 0)
            f.SetValue(c);
        else
            f.Clear();
    };
    if (dblcboxFil->currentIndex() >= 0)
        campo(t, "COD_DIV").SetValue(dblcboxFil->currentData());
    inteiroOuNulo(campo(t, "DOC"), dbDoc->text());
    campo(t, "ESPECIE").SetValue(dbEspecie->text().toUpper());
    campo(t, "SERIE").SetValue(dbSerie->text().toUpper());
    // An empty number asks for the next one.
    campo(t, "TITULO")
        .SetValue(db_titulo->text().trimmed().isEmpty() ? 0 : db_titulo->text().toInt());
    campo(t, "TIPO_TITULO").SetValue(wwdbcbbTipo->currentText());
    const QDate emissao = dataDe(db_dtemissao);
    if (emissao.isValid())
        campo(t, "DT_EMISSAO").SetValue(emissao);
    else
        campo(t, "DT_EMISSAO").Clear();
    if (const std::optional<double> total = ValorDigitado(db_vrtotal->text()))
        campo(t, "VR_TOTAL").SetValue(*total);
    else
        campo(t, "VR_TOTAL").Clear();
    campo(t, "OPERACAO").SetValue(wwdbcbbTipoOp->currentData());
    codigoOuNulo(campo(t, "FPG"), codigo(lk_condicao));
    codigoOuNulo(campo(t, "COD_HIST_PADRAO"), codigo(dblckHistPadrao));
    campo(t, "OBS").SetValue(DBMemo1->text().toUpper());
    codigoOuNulo(campo(t, "COD_CUSTOS"), codigo(dblckCodCusto));
    codigoOuNulo(campo(t, "CONTA_RESULTADO_RED"), codigo(cbContaReduzido));
    // The apportionment fields store 0 for none, unlike the codes above, which become null. The
    // type is the combo's index, from 0 to 3.
    campo(t, "TIPO_RATEIO").SetValue(cbTipoRateio->currentIndex());
    campo(t, "COD_CLI_RATEIO").SetValue(edtCodCliRateio->text().toInt());
    campo(t, "COD_REDE_RATEIO").SetValue(codigo(cbRede));
    campo(t, "COD_VEND_RATEIO").SetValue(codigo(cbVendedor));
    campo(t, "FLAG_COD_BARRAS").SetValue(cbLinhaDig->isChecked() ? u"S"_s : u"N"_s);
    // The bar code is written only when the box is ticked; without the tick the stored one stays
    // as it was and just the flag says N.
    if (cbLinhaDig->isChecked())
        campo(t, "COD_BARRAS").SetValue(edtCodBarras->text().trimmed());
}

// Loads everything at the first show. The order matters: lists first, then defaults for a new
// title put into the dataset, then the copy to the widgets, and last the steps that need the
// widgets filled.
void TF_cadtitulos::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mostrado_)
        return;
    // Show events come again, for instance after the window is minimized and restored. Without
    // this flag a second one would reload the fields over what the user has typed. It is set
    // before the loading, so a failed load is not repeated either.
    mostrado_ = true;
    ui::guarded([this] {
        carregaListas();
        dm_.TB_PARCELAS.SetIndexFieldNames(u"PARCELA"_s);
        db::Dataset &t = dm_.TB_TITULOS;
        if (modo_.novo) {
            campo(t, "OPERACAO").SetValue(u"E"_s);
            // The creditor's default result account and, for an account, its history.
            const QVariant conta = dm_.Connection().scalar(
                modo_.despesa
                    ? u"SELECT CONTA_RESULTADO_RED FROM CP_CONTASDESP WHERE COD_EMP = ? AND COD_CONTA = ?"_s
                    : u"SELECT CONTA_RESULTADO_RED FROM TFORNECEDOR WHERE COD_EMP = ? AND COD_FORN = ?"_s,
                {modo_.empresa, campo(t, "COD_FORN").AsInteger()});
            if (conta.toInt() > 0)
                campo(t, "CONTA_RESULTADO_RED").SetValue(conta.toInt());
        }
        // The tick box starts unticked at each opening, so the flag is reset to match it.
        campo(t, "FLAG_COD_BARRAS").SetValue(u"N"_s);
        carregaCampos();
        if (modo_.novo && modo_.despesa) {
            const QVariant hist = dm_.Connection().scalar(
                u"SELECT COD_HIST_PADRAO FROM CP_CONTASDESP WHERE COD_EMP = ? AND COD_CONTA = ?"_s,
                {modo_.empresa, campo(t, "COD_FORN").AsInteger()});
            if (hist.toInt() > 0) {
                // Runs after carregaCampos, which would overwrite the history and its text.
                // escolhe sends no activated signal, so historicoEscolhido has to be called by
                // hand to bring in the observation.
                escolhe(dblckHistPadrao, hist);
                historicoEscolhido();
            }
        }
        const QString operacao = campo(t, "OPERACAO").AsString().trimmed();
        wwdbcbbTipoOp->setCurrentIndex(operacao == u"P"_s ? 1 : 0);
        // A forecast may become actual; an actual title stays actual.
        wwdbcbbTipoOp->setEnabled(modo_.novo || operacao != u"E"_s);
        if (dbDoc->isEnabled())
            dbDoc->setFocus();
        else if (db_dtemissao->isEnabled())
            db_dtemissao->setFocus();
        // For a cash movement the instalments are generated at once from the loaded title, as if
        // the user had pressed the button. It comes last because that method validates and stores
        // the widgets.
        if (modo_.caixa)
            btnIncluirParcelaClick();
    });
}

// Releases the shared datasets in a fixed order: the pending row is cancelled, the grid is
// detached, and only then is the instalment dataset closed and its ordering cleared for its next
// user. The flag makes this and the fechada signal happen once, even if close is called again.
// After a save there is normally nothing left to cancel.
void TF_cadtitulos::closeEvent(QCloseEvent *event)
{
    if (!fechando_) {
        fechando_ = true;
        cancelaEdicao(dm_.TB_PARCELAS);
        grdParcelas->setModel(nullptr);
        dm_.TB_PARCELAS.Close();
        dm_.TB_PARCELAS.SetIndexFieldNames(QString());
        cancelaEdicao(dm_.TB_TITULOS);
        Q_EMIT fechada();
    }
    event->accept();
}

// Shows the label and code field of the chosen type and hides the other two. With type 2, i = 1
// matches and the network combo in column 2 stays visible; with type 0 none does.
void TF_cadtitulos::ajustaRateio()
{
    const int tipo = cbTipoRateio->currentIndex();
    const QList<QWidget *> codigos{edtCodCliRateio, cbRede, cbVendedor};
    for (int i = 0; i < codigos.size(); ++i) {
        codigos[i]->setVisible(tipo == i + 1);
        if (auto *g = qobject_cast<QGridLayout *>(tbsRateio->layout()))
            if (QLayoutItem *item = g->itemAtPosition(0, i + 1))
                item->widget()->setVisible(tipo == i + 1);
    }
    // The focus moves only when the tab is in front, so loading a title does not pull it away from
    // the header. For type 0 the index would be -1, hence the first test.
    if (tipo > 0 && tbsRateio->isVisible())
        codigos[tipo - 1]->setFocus();
}

// Gives the code combos a search by typed digits and makes Enter move on to the next field.
// Returning true stops the key there; arrows, letters and other keys go on to the combo's normal
// handling.
bool TF_cadtitulos::eventFilter(QObject *watched, QEvent *event)
{
    // Esc in the instalment's value or observation drops the row being typed.
    if ((watched == edtValorParcela || watched == edtObsParcela) &&
        event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        btnCancelarParcelaClick();
        return true;
    }
    auto *lookup = qobject_cast<QComboBox *>(watched);
    const QList<QComboBox *> buscas{cbContaConta,  cbContaDescricao, cbContaReduzido,
                                    dblckCodCusto, dblckDescCusto,   dblckHistPadrao};
    if (!lookup || !buscas.contains(lookup))
        return QWidget::eventFilter(watched, event);
    // Each visit to a combo starts a new search, because the one digit buffer serves all six. The
    // event itself is not consumed.
    if (event->type() == QEvent::FocusIn)
        digitos_.clear();
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    // The digits are the search's: the combo's own search by text would pick another row.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Backspace) {
        ui::guarded([&] { buscaDigitada(lookup, key); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Collects digits and looks the whole sequence up after each key: typing 1, 1, 0 searches for 1,
// then 11, then 110, and the selection follows each result. Backspace removes the last digit and
// searches again with what is left.
void TF_cadtitulos::buscaDigitada(QComboBox *lookup, int key)
{
    if (key == Qt::Key_Backspace)
        digitos_.chop(1);
    else
        digitos_ += QChar(u'0' + (key - Qt::Key_0));
    db::Database &db = dm_.Connection();
    const bool custo = lookup == dblckCodCusto || lookup == dblckDescCusto;
    const std::optional<int> achado =
        lookup == dblckHistPadrao ? HistoricoPorDigitos(db, modo_.empresa, digitos_)
        : custo                   ? CentroCustoPorDigitos(db, modo_.empresa, digitos_)
                                  : ContaResultadoPorDigitos(db, modo_.empresa, digitos_);
    // Nothing found empties the buffer and leaves the selection alone, so the next digit starts
    // over: if 119 matches nothing, a following 2 searches for 2 and not for 1192.
    if (!achado) {
        digitos_.clear();
        return;
    }
    if (lookup == dblckHistPadrao) {
        escolhe(dblckHistPadrao, *achado);
        historicoEscolhido();
        return;
    }
    // The combos of a group are set together by code, as activated is not sent for changes made
    // here.
    for (QComboBox *c : custo ? QList<QComboBox *>{dblckCodCusto, dblckDescCusto}
                              : QList<QComboBox *>{cbContaConta, cbContaDescricao, cbContaReduzido})
        escolhe(c, *achado);
}

// Replaces the observation with the text of the chosen history. Choosing the same history again
// returns early, so an observation edited by hand is kept; the blank item clears it. If the
// history has no description the current text stays, and text beyond the field's 80 characters is
// cut.
void TF_cadtitulos::historicoEscolhido()
{
    const int c = codigo(dblckHistPadrao);
    if (c == historicoLembrado_)
        return;
    historicoLembrado_ = c;
    if (c == 0) {
        DBMemo1->clear();
        return;
    }
    const QVariant d = dm_.Connection().scalar(
        u"SELECT DESCRICAO FROM TS_HISTORICOPADRAO WHERE COD_EMP = ? AND COD_HIST = ?"_s,
        {modo_.empresa, c});
    if (!d.isNull())
        DBMemo1->setText(d.toString().trimmed().toUpper());
}

// The blank item carries code 0 in all three combos, so clearing one clears the others as well.
void TF_cadtitulos::contaEscolhida(QComboBox *origem)
{
    for (QComboBox *c : {cbContaConta, cbContaDescricao, cbContaReduzido})
        if (c != origem)
            escolhe(c, origem->currentData());
}

void TF_cadtitulos::custoEscolhido(QComboBox *origem)
{
    escolhe(origem == dblckCodCusto ? dblckDescCusto : dblckCodCusto, origem->currentData());
}

// Looks through all instalments until it meets one with a payment date, and gives false for an
// empty set. The scan moves the dataset's cursor, so the bookmark puts the user back on the
// selected row.
bool TF_cadtitulos::algumaParcelaPaga()
{
    db::Dataset &p = dm_.TB_PARCELAS;
    const db::Bookmark b = p.GetBookmark();
    bool paga = false;
    for (p.First(); !p.Eof() && !paga; p.Next())
        paga = !campo(p, "DT_PAGTO").IsNull();
    if (p.BookmarkValid(b))
        p.GotoBookmark(b);
    return paga;
}

// Reads the row the grid stands on. Callers check first that the dataset is not empty.
bool TF_cadtitulos::parcelaAtualPaga()
{
    return !campo(dm_.TB_PARCELAS, "DT_PAGTO").IsNull();
}

// Takes its values from the dataset and not from the widgets, so call gravaCampos first; otherwise
// a total or date just typed is missing from the instalments.
TituloEmEntrada TF_cadtitulos::tituloEmEntrada()
{
    db::Dataset &t = dm_.TB_TITULOS;
    return {.empresa = modo_.empresa,
            .fornecedor = campo(t, "COD_FORN").AsInteger(),
            .titulo = campo(t, "TITULO").AsInteger(),
            .tipo = campo(t, "TIPO_TITULO").AsString().trimmed(),
            .vrTotal = campo(t, "VR_TOTAL").AsFloat(),
            .emissao = campo(t, "DT_EMISSAO").AsDate(),
            .condicao = campo(t, "FPG").AsInteger()};
}

// Has two routes. Once an instalment is paid the set must not be generated again, so a single row
// is added through the panel. With none paid, the creditor, issue date and total are required, and
// the instalments come from the payment condition, directly for a cash movement and through the
// dialog otherwise.
void TF_cadtitulos::btnIncluirParcelaClick()
{
    if (algumaParcelaPaga()) {
        // With the panel already open a row is being typed, so a second press only returns to it
        // instead of starting another insertion.
        if (pnlParcela->isVisible()) {
            edtValorParcela->setFocus();
            return;
        }
        gravaCampos();
        NovaParcelaIndividual(dm_, tituloEmEntrada());
        abrePainelParcela(true);
        return;
    }
    if (Eforn->text().trimmed().isEmpty()) {
        MensagemSistema(
            modo_.despesa ? u"Informe a conta de despesa!"_s : u"Informe o fornecedor!"_s, u"I"_s);
        return;
    }
    // A number of 0 stands for the next one, the same value gravaCampos stores for an empty field,
    // so the user may leave it blank.
    if (db_titulo->text().trimmed().isEmpty())
        db_titulo->setText(u"0"_s);
    if (!dataDe(db_dtemissao).isValid()) {
        MensagemSistema(u"Informe a data de emissão!"_s, u"I"_s);
        db_dtemissao->setFocus();
        return;
    }
    if (!ValorDigitado(db_vrtotal->text())) {
        MensagemSistema(u"Informe o valor total!"_s, u"I"_s);
        db_vrtotal->setFocus();
        return;
    }
    gravaCampos();
    if (modo_.caixa)
        GeraParcelasCondicao(dm_, tituloEmEntrada());
    else
        abreDialogoParcelas(tituloEmEntrada());
    // Drops a row still in edit or insert state after the dialog or the generation, so that the
    // grid and later commands start from a dataset that is just browsing. Posted rows are not
    // touched.
    cancelaEdicao(dm_.TB_PARCELAS);
}

// Only fills and shows the panel. The caller must already have put the instalment dataset in
// insert or edit state, since the panel's save button writes into the current row.
void TF_cadtitulos::abrePainelParcela(bool nova)
{
    db::Dataset &p = dm_.TB_PARCELAS;
    edtValorParcela->setText(nova || campo(p, "VR_PARCELA").IsNull()
                                 ? QString()
                                 : formatFloat(campo(p, "VR_PARCELA").AsFloat(), 2, false));
    edtVenctoParcela->setText(nova ? QString() : textoData(campo(p, "DT_VENCTO").AsDate()));
    edtObsParcela->setText(nova ? QString() : campo(p, "OBS").AsString().trimmed());
    pnlParcela->show();
    edtValorParcela->setFocus();
}

// Both values are checked before the row is touched. On a refusal the panel stays open with the
// row still pending, so the user can correct it or cancel.
void TF_cadtitulos::btnSalvarParcelaClick()
{
    db::Dataset &p = dm_.TB_PARCELAS;
    const std::optional<double> valor = ValorDigitado(edtValorParcela->text());
    if (!valor) {
        MensagemSistema(u"Informe valor da parcela"_s, u"I"_s);
        edtValorParcela->setFocus();
        return;
    }
    const QDate vencto = dataDe(edtVenctoParcela);
    if (!vencto.isValid()) {
        MensagemSistema(u"Informe a data de vencimento"_s, u"I"_s);
        edtVenctoParcela->setFocus();
        return;
    }
    // Read before Post, which ends the insert state. The original due date is set just for a new
    // row: if 10/03 is later changed to 20/03, DT_VENCTO becomes 20/03 and DT_VENCTO_ORIG stays
    // 10/03.
    const bool nova = p.State() == db::DatasetState::Insert;
    campo(p, "VR_PARCELA").SetValue(*valor);
    campo(p, "DT_VENCTO").SetValue(vencto);
    campo(p, "OBS").SetValue(edtObsParcela->text().toUpper());
    if (nova)
        campo(p, "DT_VENCTO_ORIG").SetValue(vencto);
    p.Post();
    pnlParcela->hide();
}

// Cancelling an inserted row removes it, and cancelling an edited one restores its values. It is
// also used by Esc in the panel and by the save command, and does no harm when nothing is pending.
void TF_cadtitulos::btnCancelarParcelaClick()
{
    cancelaEdicao(dm_.TB_PARCELAS);
    pnlParcela->hide();
}

// An instalment with a payment date is refused before Edit is called, so a paid row does not enter
// edit state from here.
void TF_cadtitulos::btnAlterarParcelaClick()
{
    db::Dataset &p = dm_.TB_PARCELAS;
    if (p.IsEmpty())
        return;
    if (parcelaAtualPaga()) {
        MensagemSistema(u"Parcela não pode ser alterada, existe pagamento vinculado !"_s, u"E"_s);
        return;
    }
    p.Edit();
    abrePainelParcela(false);
}

// A paid instalment cannot be removed. After a deletion the rest are numbered again, so the
// sequence has no gap.
void TF_cadtitulos::btnExcluirParcelaClick()
{
    db::Dataset &p = dm_.TB_PARCELAS;
    if (p.IsEmpty())
        return;
    if (parcelaAtualPaga()) {
        MensagemSistema(u"Parcela não pode ser excluída, existe pagamento vinculado !"_s, u"E"_s);
        return;
    }
    if (!ConfirmacaoSistema(
            u"Confirma exclusão da parcela "_s + campo(p, "PARCELA").AsString() + u"?"_s, u"N"_s))
        return;
    p.Delete();
    renumeraParcelas();
}

// Collects bookmarks in a first pass because the rows are ordered by PARCELA, the field being
// changed: writing it while walking with Next could move rows and skip or repeat some. Instalments
// 1, 3 and 4 become 1, 2 and 3, in their present order. The cursor ends on the last row.
void TF_cadtitulos::renumeraParcelas()
{
    db::Dataset &p = dm_.TB_PARCELAS;
    std::vector<db::Bookmark> linhas;
    for (p.First(); !p.Eof(); p.Next())
        linhas.push_back(p.GetBookmark());
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        p.GotoBookmark(linhas[i]);
        p.Edit();
        campo(p, "PARCELA").SetValue(int(i + 1));
        p.Post();
    }
}

// The widgets are stored first because the calculation works on the data module, not on this
// window. A blank payment condition is passed as 0.
void TF_cadtitulos::btnRecalcularClick()
{
    gravaCampos();
    RecalculaParcelasTitulo(dm_, modo_.empresa, codigo(lk_condicao));
}

// Keeps the dataset's flag and the bar code panel in step with the tick box.
void TF_cadtitulos::cbLinhaDigClick()
{
    const bool marcado = cbLinhaDig->isChecked();
    campo(dm_.TB_TITULOS, "FLAG_COD_BARRAS").SetValue(marcado ? u"S"_s : u"N"_s);
    pnlBoleto->setVisible(marcado);
    if (marcado)
        edtCodBarras->setFocus();
}

// A valid code only hides the panel; the box stays ticked, so gravaCampos will store the code. An
// invalid one is reported and the panel stays open for correction.
void TF_cadtitulos::btnConfirmaBoletoClick()
{
    if (LinhaDigitavelValida(edtCodBarras->text())) {
        pnlBoleto->hide();
        return;
    }
    MensagemSistema(MensagemLinhaDigitavelInvalida(modo_.nomeUsuario), u"I"_s);
}

// Takes the user to the field a verification error refers to. Fields on a tab need that page
// brought to the front first, since a page that is not current is hidden. A value with no case
// here leaves the focus where it is.
void TF_cadtitulos::focaCampo(int c)
{
    using C = CampoTitulo;
    switch (C(c)) {
    case C::Titulo:
        db_titulo->setFocus();
        break;
    case C::Emissao:
        db_dtemissao->setFocus();
        break;
    case C::Tipo:
        wwdbcbbTipo->setFocus();
        break;
    case C::Total:
        db_vrtotal->setFocus();
        break;
    case C::Parcelas:
        grdParcelas->setFocus();
        break;
    case C::CentroCusto:
        dblckCodCusto->setFocus();
        break;
    case C::ContaResultado:
        pgcTitulo->setCurrentWidget(tbsContabil);
        cbContaConta->setFocus();
        break;
    case C::Documento:
        dbDoc->setFocus();
        break;
    case C::Rateio:
        pgcTitulo->setCurrentWidget(tbsRateio);
        // Called after the page is in front, because it gives the focus to the chosen type's code
        // field only when the tab is visible.
        ajustaRateio();
        break;
    }
}

// Returns true only when the title was written. On a refusal or a caught error the window stays
// open with what was typed, so the user can correct it and save again.
bool TF_cadtitulos::actSalvarExecute()
{
    pgcTitulo->setCurrentWidget(tbsParcelas);
    // An instalment still open in the panel is discarded and not saved; only rows confirmed with
    // the panel's own button count. This comes before the verification, so a half-typed row is not
    // checked with the others.
    if (pnlParcela->isVisible())
        btnCancelarParcelaClick();
    gravaCampos();
    const GravacaoTituloPagar g{.empresa = modo_.empresa,
                                .usuario = modo_.usuario,
                                .nomeUsuario = modo_.nomeUsuario,
                                .despesa = modo_.despesa,
                                .novo = modo_.novo};
    QString pergunta;
    // Verification has three outcomes: an exception stops the save and names the field to go to, a
    // returned question needs the user's consent, and an empty text lets the save go on.
    try {
        pergunta = VerificaTituloPagar(dm_.Connection(), dm_, g);
    } catch (const ErroTitulo &e) {
        MensagemSistema(e.message(), e.tipo());
        focaCampo(int(e.campo()));
        return false;
    }
    if (!pergunta.isEmpty() && !ConfirmacaoSistema(pergunta, u"S"_s)) {
        grdParcelas->setFocus();
        return false;
    }
    try {
        // The last argument tells the writing step whether the verification passed without a
        // question: true when there was nothing to ask, false when the user accepted one. Errors
        // of other types are not caught here and go up to the guarded call of the toolbar action.
        GravaTituloPagar(dm_.Connection(), dm_, g, pergunta.isEmpty());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return false;
    }
    // Set before close, which sends fechada from closeEvent, so a receiver of that signal already
    // sees that the title was saved. The window's deletion is deferred to the event loop, so
    // returning after close is valid.
    Gravado = true;
    close();
    return true;
}

} // namespace tarvo::payables
