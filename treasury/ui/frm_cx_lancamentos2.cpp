/*
 * Lists one holder's cash entries in a grid and lets the user add, change or delete them one row
 * at a time. A search or an accepted password ends in carrega(), which reads the entries into
 * lista_ and redraws the grid, so grid row r stands for lista_.linhas[r], with a row being added
 * coming after them. Adding and changing lay editors over the current row and set editando_;
 * saving reads those editors back, writes one movement and reloads. Every path that leaves the
 * edit goes through encerraEdicao(), which drops the editors and switches the toolbar back. A
 * holder with a password must be verified before the list is first loaded.
 */
#include "treasury/ui/frm_cx_lancamentos2.h"

#include "framework/app/release_password_check.h"
#include "framework/core/app_home.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/grid_layout_store.h"
#include "framework/ui/frm_temp_manut.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/tarvo_application.h"
#include "treasury/portador_caixa.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// Positions of the grid's columns. The header labels, colunasGrade() and the texts built in
// carrega() follow the same order, so a new column has to be added in all of them. From cVrMovim
// on (5, 6 and 7) the columns are amounts and are aligned to the right.
enum Coluna { cData, cConta, cDescricao, cTipo, cHistorico, cVrMovim, cValor, cSaldo };

// Besides the grid and the title, this text prefills the amount editor, which TextoParaValor()
// reads back on saving, so both must agree on the number format.
QString dinheiro(double v)
{
    return formatFloat(u"#,##0.00"_s, v);
}

// The grid's columns by name, for the saved layout.
const QStringList &colunasGrade()
{
    // One name per column, in the order of Coluna. Built on the first call and then shared, so
    // that loading and saving a layout work with the same names.
    static const QStringList colunas{u"DATA"_s,      u"COD_CTA"_s,  u"DESCRICAO"_s,
                                     u"DEB_CRED"_s,  u"HISTORICO"_s, u"VR_MOVIM"_s,
                                     u"Valor"_s,     u"VR_SALDO"_s};
    return colunas;
}

} // namespace

TfrmCXLancamentos2::TfrmCXLancamentos2(QWidget *parent)
    : TfrmCXLancamentos2(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The order matters: montaTela() creates the widgets that the later steps fill, the holders depend
// on the branch chosen, and the user's rights are applied before encerraEdicao() decides which
// actions to enable.
TfrmCXLancamentos2::TfrmCXLancamentos2(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmCXLancamentos2"_s);
    setWindowTitle(Caption());
    montaTela();
    PreencheFiliaisCaixa(db_, dblckFilial);
    // Branch 1 is preselected when it is listed. findData() gives -1 when it is not, and the first
    // entry is taken instead.
    const int atual = dblckFilial->findData(1);
    dblckFilial->setCurrentIndex(atual >= 0 ? atual : 0);
    // Setting the index in code does not emit activated, so the holders of the preselected branch
    // are loaded here explicitly.
    PreenchePortadoresCaixa(db_, dblckPortador, filial());
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    ui::AplicaPermissoesPorItemMenu(db_, user.userCode, db::currentCompany(), u"Caixa e Bancos"_s, 1,
                                8, actNovo, actAlterar, actExcluir);
    // Also sets the starting state: no row in edit, with save and cancel disabled.
    encerraEdicao();
}

TfrmCXLancamentos2::~TfrmCXLancamentos2() = default;

QString TfrmCXLancamentos2::Caption()
{
    return u" :: Lançamentos Rápidos I :: "_s;
}

// Builds the filters and password panel on the left and the grid on the right, then connects them.
// No data is read here, except for the grid layout that montaMenuGrade() loads.
void TfrmCXLancamentos2::montaTela()
{
    auto *layout = new QHBoxLayout(body());
    auto *filtros = new QGroupBox(u"Filtros"_s, body());
    filtros->setObjectName(u"dpToolbox"_s);
    filtros->setMaximumWidth(240);
    auto *f = new QVBoxLayout(filtros);
    dblckFilial = new QComboBox(filtros);
    dblckFilial->setObjectName(u"dblckFilial"_s);
    dblckPortador = new QComboBox(filtros);
    dblckPortador->setObjectName(u"dblckPortador"_s);
    cxButton1 = new QPushButton(u"Pesquisar"_s, filtros);
    cxButton1->setObjectName(u"cxButton1"_s);
    cxButton1->setMinimumHeight(40);
    f->addWidget(new QLabel(u"Filial"_s, filtros));
    f->addWidget(dblckFilial);
    f->addWidget(new QLabel(u"Portador"_s, filtros));
    f->addWidget(dblckPortador);
    f->addWidget(cxButton1);
    senha = CriaPainelSenhaCaixa(filtros);
    f->addWidget(senha.pnlSenha);
    f->addStretch();
    layout->addWidget(filtros);
    dxDockPanel4 = new QGroupBox(body());
    dxDockPanel4->setObjectName(u"dxDockPanel4"_s);
    auto *g = new QVBoxLayout(dxDockPanel4);
    wwdbgrdPrincipal = new QTableWidget(0, 8, dxDockPanel4);
    wwdbgrdPrincipal->setObjectName(u"wwdbgrdPrincipal"_s);
    // Two columns of one caption could not be told apart: the signed one says so.
    wwdbgrdPrincipal->setHorizontalHeaderLabels({u"Data"_s, u"Conta"_s, u"Descrição Conta"_s,
                                                 u"Tipo"_s, u"Histórico"_s, u"Valor"_s,
                                                 u"Valor (+/-)"_s, u"Saldo"_s});
    // Cells are not edited directly; editaLinha() places its own editors over the columns that may
    // be changed.
    wwdbgrdPrincipal->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwdbgrdPrincipal->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One whole row at a time, since changing and deleting act on the grid's current row.
    wwdbgrdPrincipal->setSelectionMode(QAbstractItemView::SingleSelection);
    wwdbgrdPrincipal->setAlternatingRowColors(true);
    wwdbgrdPrincipal->setColumnWidth(cHistorico, 220);
    wwdbgrdPrincipal->setColumnWidth(cConta, 110);
    g->addWidget(wwdbgrdPrincipal);
    layout->addWidget(dxDockPanel4, 1);
    for (QAction *a : {actNovo, actAlterar, actSalvar, actCancelar, actExcluir, actPesquisar})
        tlbButton->insertAction(actAjuda, a);
    // Called after the columns and their default widths exist, because it loads the saved layout
    // on top of them.
    montaMenuGrade();

    // Connects an action to a method without arguments and runs it inside ui::guarded. The inner
    // lambda copies the method pointer, as it outlives this function.
    const auto liga = [this](QAction *a, void (TfrmCXLancamentos2::*f)()) {
        connect(a, &QAction::triggered, this, [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    liga(actPesquisar, &TfrmCXLancamentos2::actPesquisarExecute);
    liga(actNovo, &TfrmCXLancamentos2::actNovoExecute);
    liga(actAlterar, &TfrmCXLancamentos2::actAlterarExecute);
    liga(actSalvar, &TfrmCXLancamentos2::actSalvarExecute);
    liga(actCancelar, &TfrmCXLancamentos2::actCancelarExecute);
    liga(actExcluir, &TfrmCXLancamentos2::actExcluirExecute);
    // The button triggers the action and does not call the method, so while a row is in edit the
    // disabled action stops the button as well.
    connect(cxButton1, &QPushButton::clicked, actPesquisar, &QAction::trigger);
    // activated comes from a choice made by the user, not from changes of the index in code, so
    // refilling the combo does not call this again.
    connect(dblckFilial, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dblckFilialExit(); }); });
    connect(senha.sbtOk, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { sbtOkClick(); }); });
    connect(senha.edtSenha, &QLineEdit::returnPressed, this,
            [this] { ui::guarded([this] { sbtOkClick(); }); });
}

void TfrmCXLancamentos2::montaMenuGrade()
{
    ppmGrid = new QMenu(this);
    ppmGrid->setObjectName(u"ppmGrid"_s);
    ppmGrid->setDefaultAction(ppmGrid->addAction(u":::: Opções de Exibição ::::"_s));
    QAction *salva = ppmGrid->addAction(u"Salvar Layout Personalizado"_s);
    salva->setObjectName(u"SalvarLayoutPersonalizado1"_s);
    connect(salva, &QAction::triggered, this,
            [this] { ui::guarded([this] { SalvarLayoutPersonalizado1Click(); }); });
    QMenu *exporta = ppmGrid->addMenu(u"Exportar"_s);
    exporta->setObjectName(u"Exportar1"_s);
    const QStringList itens{u"Microsoft Excel"_s, u"HTML (Internet)"_s,
                            u"Arquivo Texto Colunado"_s, u"Arquivo Texto CSV"_s};
    const QStringList nomes{u"MicrosoftExcel1"_s, u"HTML1"_s, u"Ex1"_s, u"ArquivoTextoCSV1"_s};
    // The position in the two lists is also the export kind passed to exportaGrid(), so captions,
    // object names and kinds must stay in step.
    for (int kind = 0; kind < itens.size(); ++kind) {
        QAction *a = exporta->addAction(itens[kind]);
        a->setObjectName(nomes[kind]);
        connect(a, &QAction::triggered, this,
                [this, kind] { ui::guarded([this, kind] { exportaGrid(kind); }); });
    }
    // Connected to nothing: choosing it just closes the menu.
    ppmGrid->addAction(u"Sair Configurações do Grid"_s);
    actGrid->setMenu(ppmGrid);
    tlbButton->insertAction(actAjuda, actGrid);
    CarregaLayoutGrade(wwdbgrdPrincipal, nomeLayoutGrade(), colunasGrade());
}

// The key under which the layout is both saved and loaded. With another text, loading would no
// longer look where earlier layouts were saved.
QString TfrmCXLancamentos2::nomeLayoutGrade()
{
    return u"frmCXLancamentos2.wwdbgrdPrincipal"_s;
}

void TfrmCXLancamentos2::SalvarLayoutPersonalizado1Click()
{
    if (editando())
        return;
    GravaLayoutGrade(wwdbgrdPrincipal, nomeLayoutGrade(), colunasGrade());
}

// Kinds 2 and 3 are both text and differ in the separator: 2 uses a tab and 3 a comma. Kind 0 is
// SYLK and kind 1 HTML.
void TfrmCXLancamentos2::exportaGrid(int kind)
{
    // During an edit the text being keyed is held by the editors and not by the grid's items, so
    // the grid is exported only between edits.
    if (editando())
        return;
    // Written in the home folder: the program's folder may not be writable.
    const QString path = homePath(ui::TfrmTempManut::exportFileName(kind));
    const ui::GridExportType type = kind == 0   ? ui::GridExportType::Sylk
                                    : kind == 1 ? ui::GridExportType::Html
                                                : ui::GridExportType::Text;
    ui::exportGrid(*wwdbgrdPrincipal, type, path, kind == 3 ? u',' : u'\t');
    ui::openExportedFile(path);
}

// Gives 0 when the combo has no current entry, because an invalid QVariant converts to 0. Callers
// therefore test for <= 0 and not for a missing value.
int TfrmCXLancamentos2::filial() const
{
    return dblckFilial->currentData().toInt();
}

int TfrmCXLancamentos2::portador() const
{
    return dblckPortador->currentData().toInt();
}

QString TfrmCXLancamentos2::status() const
{
    return stbPainel0->text();
}

// The holders belong to a branch, so another branch needs its own list.
void TfrmCXLancamentos2::dblckFilialExit()
{
    PreenchePortadoresCaixa(db_, dblckPortador, filial());
}

// The holder's password once per holder: the window remembers the holder verified, not the text.
bool TfrmCXLancamentos2::senhaConfere()
{
    // The remembered holder is compared first, which spares the database query once the password
    // was accepted. A false result means that the panel is now open and the caller must stop.
    if (portadorVerificado_ == portador()
        || !PortadorTemSenha(db_, db::currentCompany(), filial(), portador()))
        return true;
    senha.edtSenha->clear();
    senha.pnlSenha->show();
    senha.edtSenha->setFocus();
    return false;
}

// Checks the password for the holder selected at this moment. An accepted one loads the list and
// does nothing more: a new entry stopped by senhaConfere() has to be asked for again.
void TfrmCXLancamentos2::sbtOkClick()
{
    if (portador() <= 0) {
        MensagemSistema(u"Selecione o portador"_s, u"I"_s);
        return;
    }
    const app::ResultadoLiberacao r = VerificaSenhaPortador(
        db_, db::currentCompany(), filial(), portador(), senha.edtSenha->text(),
        u"(portador %1 nos lançamentos rápidos)"_s.arg(portador()));
    // Panel and text are cleared whatever the result, so a refused password closes the panel and
    // the next search opens it again.
    senha.pnlSenha->hide();
    senha.edtSenha->clear();
    if (r != app::ResultadoLiberacao::Concedida)
        return;
    portadorVerificado_ = portador();
    carrega();
}

void TfrmCXLancamentos2::actPesquisarExecute()
{
    if (filial() <= 0 || portador() <= 0) {
        MensagemSistema(u"Os campos filial e portador são obrigatórios"_s, u"I"_s);
        dblckFilial->setFocus();
        return;
    }
    if (!senhaConfere())
        return;
    carrega();
}

// Reads the entries again and redraws the whole grid. Saving, deleting and cancelling all end
// here, which brings the balances up to date and throws away whatever was still in the editors.
void TfrmCXLancamentos2::carrega()
{
    // Has to come before the rows change, because the editors are removed from the grid's current
    // row.
    encerraEdicao();
    lista_ = ListaLancamentosRapidos(db_, db::currentCompany(), filial(), portador());
    // Tells a holder without entries from a list that was never read; both have no rows.
    carregado_ = true;
    // Also drops the row appended for a new entry: with 12 entries and one being keyed the grid
    // has 13 rows, and cancelling takes it back to 12.
    wwdbgrdPrincipal->setRowCount(int(lista_.linhas.size()));
    for (int r = 0; r < lista_.linhas.size(); ++r) {
        const LinhaLancamentoRapido &l = lista_.linhas[r];
        const QStringList textos{l.data.toString(u"dd/MM/yy"_s), l.codCta, l.descricaoConta,
                                 l.debCred, l.historico, dinheiro(l.vrMovim), dinheiro(l.valor),
                                 dinheiro(l.saldo)};
        for (int c = 0; c < textos.size(); ++c) {
            auto *item = new QTableWidgetItem(textos[c]);
            if (c >= cVrMovim)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (l.debCred == u"D"_s)
                item->setForeground(Qt::red);
            // The grid takes ownership of the item and deletes the one the cell held before.
            wwdbgrdPrincipal->setItem(r, c, item);
        }
    }
    // The last entry is selected so that the end of the list is in view. An empty list has no row
    // to select, but the title below is still written.
    if (!lista_.linhas.isEmpty())
        wwdbgrdPrincipal->selectRow(int(lista_.linhas.size()) - 1);
    // The last closing by date, not the largest balance.
    const double ultimo = lista_.ultimoFechamento ? lista_.ultimoFechamento->saldo : 0;
    // Without a closing, the title shows zero as the closing balance.
    dxDockPanel4->setTitle(u"Filial: "_s + dblckFilial->currentText() + u" | Portador: "_s
                           + dblckPortador->currentText() + u" | Saldo Ult. Fechto: "_s
                           + dinheiro(ultimo) + u" | Saldo Atual: "_s
                           + dinheiro(lista_.saldoAtual));
}

// Lays the editors over one row and locks the other actions. The row must already be the grid's
// current one, since saving, the account lookup and encerraEdicao() find it through currentRow().
// The callers set editando_ afterwards.
void TfrmCXLancamentos2::editaLinha(int row, const LinhaLancamentoRapido &l)
{
    edtData = new QLineEdit(l.data.toString(u"dd/MM/yy"_s));
    edtData->setObjectName(u"edtData"_s);
    edtHistorico = new QLineEdit(l.historico);
    edtHistorico->setObjectName(u"edtHistorico"_s);
    // The limit also cuts text set by code, such as the account's standard history filled in by
    // dbcbbContaExit().
    edtHistorico->setMaxLength(50);
    // A zero amount is shown as an empty field, so a new row does not start with a figure to be
    // deleted.
    edtValor = new QLineEdit(l.vrMovim != 0 ? dinheiro(l.vrMovim) : QString());
    edtValor->setObjectName(u"edtValor"_s);
    dbcbbConta = new QComboBox;
    dbcbbConta->setObjectName(u"dbcbbConta"_s);
    // The events of the company and of the chosen branch, by description.
    QSqlQuery q = db_.exec(u"SELECT C.COD_CTA FROM CX_CONTAS C JOIN CX_GRUPO G ON G.COD_EMP ="
                           " C.COD_EMP AND G.COD_FIL = C.COD_FIL AND G.COD_GRUPO = C.COD_GRUPO"
                           " WHERE C.COD_EMP = ? AND C.COD_FIL = ? ORDER BY C.DESCRICAO,"
                           " C.COD_CTA"_s,
                           {db::currentCompany(), filial()});
    // Each account is shown by its code, although the list is ordered by description. The join
    // leaves out accounts whose group does not exist.
    while (q.next())
        dbcbbConta->addItem(q.value(0).toString().trimmed(), q.value(0).toString().trimmed());
    // For a new row, or an account that is not in the list, findData() gives -1 and nothing is
    // selected; saving then asks for the account.
    dbcbbConta->setCurrentIndex(dbcbbConta->findData(l.codCta));
    connect(dbcbbConta, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dbcbbContaExit(); }); });
    // The grid becomes the owner of the editors, which were created without a parent. Type and
    // description get none because they follow from the account.
    wwdbgrdPrincipal->setCellWidget(row, cData, edtData);
    wwdbgrdPrincipal->setCellWidget(row, cConta, dbcbbConta);
    wwdbgrdPrincipal->setCellWidget(row, cHistorico, edtHistorico);
    wwdbgrdPrincipal->setCellWidget(row, cVrMovim, edtValor);
    // Searching is locked too, as a reload would discard what is being keyed.
    for (QAction *a : {actNovo, actAlterar, actExcluir, actPesquisar})
        a->setEnabled(false);
    actSalvar->setEnabled(true);
    actCancelar->setEnabled(true);
    dbcbbConta->setFocus();
}

// Returns the window to the state without an edit. It may also be called when no row is in edit,
// as the constructor and a plain search do. During an edit, the current row must still be the one
// that holds the editors.
void TfrmCXLancamentos2::encerraEdicao()
{
    const int row = wwdbgrdPrincipal->currentRow();
    if (editando_ && row >= 0)
        for (int c : {cData, cConta, cHistorico, cVrMovim})
            wwdbgrdPrincipal->removeCellWidget(row, c);
    editando_.reset();
    // Removing the cell widgets has the grid delete the editors, so the pointers to them must not
    // be kept.
    edtData = edtHistorico = edtValor = nullptr;
    dbcbbConta = nullptr;
    // Actions withdrawn by the user's rights stay disabled; enabling all four here would give them
    // back.
    for (QAction *a : {actNovo, actAlterar, actExcluir, actPesquisar})
        if (!ui::acaoRetirada(a))
            a->setEnabled(true);
    actSalvar->setEnabled(false);
    actCancelar->setEnabled(false);
}

// Checks branch, holder and password, then appends a row dated today and opens the editors in it.
void TfrmCXLancamentos2::actNovoExecute()
{
    if (editando_)
        return;
    if (filial() <= 0) {
        MensagemSistema(u"Filial deve ser selecionada."_s, u"I"_s);
        dblckFilial->setFocus();
        return;
    }
    if (portador() <= 0) {
        MensagemSistema(u"Portador deve ser selecionad."_s, u"I"_s);
        dblckPortador->setFocus();
        return;
    }
    if (!senhaConfere())
        return;
    // The new row must come after the existing entries, so the list is read first if no search was
    // made.
    if (!carregado_)
        carrega();
    const int row = wwdbgrdPrincipal->rowCount();
    wwdbgrdPrincipal->insertRow(row);
    // Everything that follows finds the row through currentRow(), so it has to be made current
    // before the editors are placed.
    wwdbgrdPrincipal->setCurrentCell(row, cConta);
    LinhaLancamentoRapido l;
    l.data = QDate::currentDate();
    editaLinha(row, l);
    // An edit is open but has no SEQ: the outer optional is set and the inner one is empty.
    // Assigning std::nullopt would clear the outer one and mean that no row is in edit.
    editando_ = std::optional<int>();
    // Runs after editando_ is set, since it returns at once otherwise. With no account chosen yet
    // it puts blank type and description items in the new row.
    dbcbbContaExit();
    stbPainel0->setText(u"Novo"_s);
}

void TfrmCXLancamentos2::actAlterarExecute()
{
    if (editando_)
        return;
    const int row = wwdbgrdPrincipal->currentRow();
    if (filial() <= 0 || portador() <= 0 || !carregado_) {
        MensagemSistema(u"Os campos filial e portador são obrigatórios"_s, u"I"_s);
        dblckFilial->setFocus();
        return;
    }
    // The row number is used as an index into lista_, so -1 (no current row) and rows past the
    // list are turned away.
    if (row < 0 || row >= lista_.linhas.size())
        return;
    const LinhaLancamentoRapido &l = lista_.linhas[row];
    if (l.tipoMovto == u"A"_s) {
        MensagemSistema(u"Movimento integrado automaticamente, impossível a alteração do"
                        " lançamento !\rProvidencie o cancelamento (estorno) da baixa CP ou CR"_s,
                        u"E"_s);
        return;
    }
    editaLinha(row, l);
    // Keeps the entry's SEQ, so that saving changes this entry and does not add one.
    // dbcbbContaExit() is not called here, which leaves the stored history in place until another
    // account is chosen.
    editando_ = std::optional<int>(l.seq);
    stbPainel0->setText(u"Alterar"_s);
}

// Fills in what follows from the chosen account. The direction put in the type cell matters beyond
// display: actSalvarExecute() reads it from there.
void TfrmCXLancamentos2::dbcbbContaExit()
{
    const int row = wwdbgrdPrincipal->currentRow();
    if (!editando_ || row < 0)
        return;
    QSqlQuery q = db_.exec(u"SELECT DEB_CRED, HISTORICO_PADRAO, DESCRICAO FROM CX_CONTAS WHERE"
                           " COD_EMP = ? AND COD_FIL = ? AND COD_CTA = ?"_s,
                           {db::currentCompany(), filial(), dbcbbConta->currentData()});
    const bool achou = q.next();
    // An unknown account blanks type and description, so the values of the previous choice cannot
    // be saved with it.
    const QString debCred = achou ? q.value(0).toString().trimmed() : QString();
    for (const auto &[coluna, texto] :
         {std::pair{int(cTipo), debCred},
          {int(cDescricao), achou ? q.value(2).toString().trimmed() : QString()}}) {
        auto *item = new QTableWidgetItem(texto);
        if (debCred == u"D"_s)
            item->setForeground(Qt::red);
        wwdbgrdPrincipal->setItem(row, coluna, item);
    }
    // The standard history replaces whatever the field held, including text the user had typed. It
    // is left alone when the account is not found.
    if (achou && edtHistorico)
        edtHistorico->setText(q.value(1).toString().trimmed());
}

// Validates the editors, builds one movement from them and writes it as a new or changed entry. On
// success the list is reloaded, which also ends the edit.
void TfrmCXLancamentos2::actSalvarExecute()
{
    if (!editando_)
        return;
    if (dblckPortador->count() <= 1) {
        MensagemSistema(u"Selecione o portador"_s, u"I"_s);
        return;
    }
    if (!senhaConfere())
        return;
    if (portador() <= 0) {
        MensagemSistema(u"Favor selecionar o portador!"_s, u"I"_s);
        dblckPortador->setFocus();
        return;
    }
    const int row = wwdbgrdPrincipal->currentRow();
    const std::optional<QDate> data = lerDataBR(edtData->text());
    // The cell may have no item at all; that counts as an empty direction and is caught by the
    // checks below.
    const QString tipo = wwdbgrdPrincipal->item(row, cTipo)
                             ? wwdbgrdPrincipal->item(row, cTipo)->text()
                             : QString();
    // Checked in this order, and the first empty field is reported and focused. The account
    // appears twice: once for no choice, once for a choice without a direction. An amount of 0,00
    // counts as not filled in.
    const struct {
        bool vazio;
        const char16_t *nome;
        QWidget *foco;
    } campos[] = {{!data, u"Data", edtData},
                  {dbcbbConta->currentData().toString().isEmpty(), u"Conta", dbcbbConta},
                  {tipo.isEmpty(), u"Conta", dbcbbConta},
                  {edtHistorico->text().trimmed().isEmpty(), u"Histórico", edtHistorico},
                  {TextoParaValor(edtValor->text()) == 0, u"Valor", edtValor}};
    for (const auto &c : campos)
        if (c.vazio) {
            MensagemSistema(QString::fromUtf16(c.nome) + u" deve ser preenchido(a) !"_s, u"I"_s);
            c.foco->setFocus();
            return;
        }
    MovimentoCaixa m;
    m.codEmp = db::currentCompany();
    m.codFil = filial();
    m.codPort = portador();
    m.codCta = dbcbbConta->currentData().toString();
    // The optional can be read here because the checks above returned when there was no valid
    // date. The time of day is set to the start of the day.
    m.data = data->startOfDay();
    m.vrMovim = TextoParaValor(edtValor->text());
    m.debCred = tipo;
    // Differs from the "A" that changing and deleting refuse, so an entry keyed here can be edited
    // again.
    m.tipoMovto = u"N"_s;
    m.usuarioCad = db::currentNickname();
    m.dtHoraCad = QDateTime::currentDateTime();
    m.historico = edtHistorico->text().trimmed();
    try {
        // The inner optional says what to write: empty for a new entry, the SEQ for a changed one.
        // If an Error comes back, the editors stay open with their contents, so the user can
        // correct them and save again.
        GravaLancamentoRapido(db_, m, *editando_, NomeUsuarioCaixa());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
        edtData->setFocus();
        return;
    }
    carrega();
    stbPainel0->setText(u"Gravado"_s);
}

void TfrmCXLancamentos2::actCancelarExecute()
{
    if (!editando_)
        return;
    // Nothing was written yet, so reading the list again restores the old values and removes a new
    // row.
    carrega();
    stbPainel0->setText(u"Cancelado"_s);
}

void TfrmCXLancamentos2::actExcluirExecute()
{
    const int row = wwdbgrdPrincipal->currentRow();
    // A row still being added is not in lista_ and has nothing to delete.
    if (editando_ || !carregado_ || row < 0 || row >= lista_.linhas.size())
        return;
    const LinhaLancamentoRapido &l = lista_.linhas[row];
    if (l.tipoMovto == u"A"_s) {
        MensagemSistema(u"Movimento integrado automaticamente, impossível a exclusão do"
                        " lançamento !\rProvidencie o cancelamento (estorno) da baixa CP ou CR"_s,
                        u"E"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este regsitro?"_s, u"S"_s))
        return;
    try {
        // l refers into lista_, so its SEQ is used before carrega() replaces the list. After an
        // Error, the list and the grid stay as they were.
        ExcluiLancamentoRapido(db_, db::currentCompany(), l.seq, NomeUsuarioCaixa());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
        return;
    }
    carrega();
    stbPainel0->setText(u"Excluido"_s);
}

} // namespace tarvo::treasury
