/*
 * Runs a window where the clerk searches entries by type, branch, origin and dates, moves them
 * between an upper and a lower list, posts the lower list or removes an upper entry. Pesquisar is
 * the hub: it reopens both lists from the filter fields, and moves, posting and a completed
 * removal all call it, so the grids show what the database holds. A flag tells the lists apart:
 * "0" pending, "1" processed, "2" chosen for posting. The datasets belong to this object but feed
 * models that Qt frees later, so the destructor detaches them first.
 */
#include "receipt/ui/frm_lanc_nproc.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/grid_defaults.h"
#include "receipt/entrada/estorno_nproc.h"
#include "receipt/ui/frm_altera_fornec_lanc_nproc.h"
#include "stock/average_cost_period.h"
#include "stock/stock_rules.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::receipt {

namespace {

// Pairs a dataset field with its grid title. Titles are decoded with fromUtf8, since some hold
// accents ("Descrição"); field names are plain ASCII and go through fromLatin1.
struct Column {
    const char *field;
    const char *caption;
};

const Column kColumns[] = {{"COD_DIV", "Filial"},     {"DOC", "Documento"},
                           {"FANTASIA", "Fornecedor"}, {"CFOP", "CFOP"},
                           {"DATA", "Data"},           {"VR_PRODUTOS", "Vlr. Produtos"},
                           {"MODELO", "MODELO"}};

const Column kItemColumns[] = {{"ITEM", "Item"},
                               {"PRODUTO", "Cod. Prod."},
                               {"DESC_PROD", "Descrição"},
                               {"QTD", "Qtd."},
                               {"VRUNIT", "Vr. Unit"}};

// Asked anew at each call instead of being kept, so each search uses the company the application
// context holds at that moment.
int currentCompany()
{
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    return company.companyCode;
}

db::TRyApplicationContextUserData currentUser()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

// "Salvar": posts every entry of the lower list, each whole or not at all (LoteProcessamento),
// and tells between entries. Nothing happens for an empty list.
void processaSelecionados(db::Database &db, const QList<LancamentoNaoProcessado> &lista)
{
    if (lista.isEmpty())
        return;
    // The whole list is checked before the first entry is posted: with documents 10, 11 and 12 and
    // only 11 pending, the message names 11 and none of the three is posted. The text returned in
    // `one` gives way to this joint list.
    QString pendentes;
    for (const LancamentoNaoProcessado &l : lista) {
        QString one;
        if (!stock::VerificaConferenciaEntrada(db, l.COD_EMP, l.LANC, QString::number(l.DOC), one))
            pendentes += QStringLiteral("\n - Documento ") + QString::number(l.DOC);
    }
    if (!pendentes.isEmpty()) {
        MensagemSistema(QString::fromUtf8(
                            "Há documentos que exigem a conferência na entrada,\nmas que estão com "
                            "a conferência pendente:\n") +
                            pendentes,
                        QStringLiteral("I"));
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    LoteProcessamento lote(db);
    for (const LancamentoNaoProcessado &l : lista) {
        bool fechado = false;
        try {
            // The period comes from the entry itself, not from today: an entry dated 15/03/2024
            // asks about year 2024, month 3, in its own company and branch.
            fechado = stock::PeriodoFechadoCustoMedio(db, l.COD_EMP, l.COD_DIV, l.DATA.year(),
                                                      l.DATA.month());
        } catch (const Error &e) {
            MensagemSistema(e.message(), QStringLiteral("E"));
        }
        // A closed period ends the run, not just this entry: if the second of three is closed, the
        // first has already gone through processa and the third is not tried.
        if (fechado) {
            MensagemSistema(
                user.nickname +
                    QString::fromUtf8(
                        ", período do lançamento com status FECHADO!\rOperação de "
                        "processar o lançamento não permitida.\rPor gentileza, estornar "
                        "o documento de número:") +
                    QString::number(l.DOC) + QStringLiteral("!"),
                QStringLiteral("E"));
            return;
        }
        ResultadoProcessamento r;
        try {
            r = lote.processa(l, {}, OrigemProcessamento::LancNProc);
        } catch (const Error &e) {
            MensagemSistema(QString::fromUtf8("Erro:") + e.message(), QStringLiteral("E"));
            return;
        }
        for (const QString &aviso : r.avisos)
            MensagemSistema(aviso, QStringLiteral("E"));
        if (!r.erro.isEmpty())
            MensagemSistema(r.erro, QStringLiteral("E"));
        // A returned error is shown but does not leave the loop by itself; encerraExecucao does,
        // and the entries after this one are then not tried.
        if (r.encerraExecucao)
            return;
    }
    lote.conclui();
    MensagemSistema(QString::fromUtf8("Lançamento(s) processado(s) com sucesso!"),
                    QStringLiteral("I"));
}

// Each row of the list, first to last.
QList<LancamentoNaoProcessado> rowsOf(db::Dataset &list)
{
    // The records are copied out by value, so the result outlives a reopening of the list. The
    // walk moves the list's cursor and leaves it past the last record; an inactive list gives no
    // rows.
    QList<LancamentoNaoProcessado> rows;
    if (!list.Active())
        return rows;
    for (list.First(); !list.Eof(); list.Next())
        rows << LancamentoDoRegistro(list);
    return rows;
}

} // namespace

// Order matters near the end: the branch combo is filled and set before opensEmpty, which reads
// the branch from it, and the grids receive their datasets once both lists are open.
TfrmLancNProc::TfrmLancNProc(db::Database &db, QWidget *parent)
    : TfrmTempGridToGrid(parent), db_(db), upper_(std::make_unique<db::Dataset>(db)),
      lower_(std::make_unique<db::Dataset>(db)), items_(std::make_unique<db::Dataset>(db))
{
    setObjectName(QStringLiteral("frmLancNProc"));
    setWindowTitle(Caption());
    upper_->setName(QStringLiteral("adodtsLancNProc"));
    lower_->setName(QStringLiteral("adodtsLancProc"));
    items_->setName(QStringLiteral("adodtsLancNProcItens"));
    lblGridSup->setText(QStringLiteral("Não Processados"));
    lblGridInf->setText(QStringLiteral("À Processar"));

    auto *top = new QGridLayout;
    // Puts the caption in row 0 and its combo in row 1 of the same grid column, and returns the
    // combo for filling.
    const auto labelled = [&](int column, const QString &caption, const char *name) {
        auto *label = new QLabel(caption, this);
        auto *combo = new QComboBox(this);
        combo->setObjectName(QString::fromLatin1(name));
        top->addWidget(label, 0, column);
        top->addWidget(combo, 1, column);
        return combo;
    };
    cbbTipo = labelled(0, QStringLiteral("Tipo"), "cbbTipo");
    // processados() tests for index 1, so "Processados" must stay second.
    cbbTipo->addItems({QStringLiteral("Não Processados"), QStringLiteral("Processados")});
    dblckFilial = labelled(1, QStringLiteral("Filial Destino"), "dblckFilial");
    const app::LookupScope scope = app::lookupScope(db_, currentCompany(), currentUser().userCode);
    // The branch code travels as item data; filtro() reads it back from there, so the shown text
    // is free to change.
    for (const app::LookupItem &item : app::ComboFiliais(db_, scope, false))
        dblckFilial->addItem(item.text, item.code);
    cbbOrigem = labelled(2, QStringLiteral("Origem"), "cbbOrigem");
    // filtro() passes the combo index as the origin, so the order must match the numbers in the
    // captions: "2-Movto. Transferência" has to be index 2.
    cbbOrigem->addItems({QStringLiteral("0-EDI Fornecedor"), QStringLiteral("1-NF. Transferência"),
                         QStringLiteral("2-Movto. Transferência"),
                         QStringLiteral("3-NFe Entrada")});
    lblDoc = new QLabel(this);
    lblDoc->setObjectName(QStringLiteral("lblDoc"));
    lblDoc->hide();
    auto *main = qobject_cast<QVBoxLayout *>(layout());
    main->insertLayout(0, top);

    dbGridItens = new QTableView(this);
    dbGridItens->setObjectName(QStringLiteral("dbGridItens"));
    dbGridItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::applyGridDefaults(dbGridItens);
    itemsModel_ = new db::DatasetModel(nullptr, this);
    itemsModel_->setReadOnly(true);
    dbGridItens->setModel(itemsModel_);
    // Index count − 1 puts the items grid just above the layout's last entry: with 5 entries it
    // takes index 4 and the former last one moves to 5.
    main->insertWidget(main->count() - 1, dbGridItens, 1);
    for (QTableView *grid : {dbGridMainSup, dbGridMainInf})
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(dbGridMainSup, &QTableView::clicked, this, [this] { showItems(*upper_); });
    connect(dbGridMainInf, &QTableView::clicked, this, [this] { showItems(*lower_); });

    actSalvar = new QAction(QStringLiteral("Salvar"), this);
    actSalvar->setObjectName(QStringLiteral("actSalvar"));
    sbtProcessar = new QToolButton(this);
    sbtProcessar->setObjectName(QStringLiteral("sbtProcessar"));
    sbtProcessar->setDefaultAction(actSalvar);
    sbtProcessar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    spbEstornar = new QToolButton(this);
    spbEstornar->setObjectName(QStringLiteral("spbEstornar"));
    spbEstornar->setText(QStringLiteral("Estornar Lançamento"));
    spbEstornar->setToolTip(QStringLiteral("Estorna lançamento não processado"));
    // Each insertion shifts the actions after it. From [A, B] the first gives [Processar, A, B];
    // value(1) is then A, so the second gives [Processar, Estornar, A, B]. On an empty toolbar
    // value() yields null and insertWidget appends.
    tlbButton->insertWidget(tlbButton->actions().value(0), sbtProcessar);
    tlbButton->insertWidget(tlbButton->actions().value(1), spbEstornar);
    connect(actSalvar, &QAction::triggered, this, &TfrmLancNProc::actSalvarExecute);
    connect(spbEstornar, &QToolButton::clicked, this, &TfrmLancNProc::spbEstornarClick);

    // Prefers the branch with code 1, and falls back to the first in the list when the user's
    // branches do not include it.
    const int branchOne = dblckFilial->findData(1);
    dblckFilial->setCurrentIndex(branchOne >= 0 ? branchOne : 0);
    // Opened on no entry: the three grids show their titles before the first search.
    opensEmpty(*upper_, QStringLiteral("0"));
    opensEmpty(*lower_, QStringLiteral("2"));
    opensItems(currentCompany(), -1);
    setDatasets(upper_.get(), lower_.get());
}

// The unique_ptr datasets are freed when this body ends, while the models, as child objects, live
// until the QWidget part is destroyed. Without the detaching they would point to freed datasets in
// between.
TfrmLancNProc::~TfrmLancNProc()
{
    itemsModel_->setDataset(nullptr);
    setDatasets(nullptr, nullptr);
}

QString TfrmLancNProc::Caption()
{
    return QStringLiteral(" :: Lançamentos Não Processados ::");
}

bool TfrmLancNProc::processados() const
{
    return cbbTipo->currentIndex() == 1;
}

// Builds the filter from the fields as they stand now. The dates are taken as a pair: if either
// text does not convert, neither is set and both keep the filter's defaults.
FiltroLancNProc TfrmLancNProc::filtro() const
{
    FiltroLancNProc f;
    f.company = currentCompany();
    f.branch = dblckFilial->currentData().toInt();
    f.origem = cbbOrigem->currentIndex();
    const std::optional<QString> first = DataParaSQL(mskDtIni->text());
    const std::optional<QString> last = DataParaSQL(mskDtFim->text());
    if (first && last) {
        f.inicio = QDate::fromString(*first, QStringLiteral("yyyy-MM-dd"));
        f.fim = QDate::fromString(*last, QStringLiteral("yyyy-MM-dd"));
    }
    return f;
}

// The base class has its say first and can stop the search. Titles and buttons change only after
// Pesquisar succeeds, so a failed search leaves them as they were.
bool TfrmLancNProc::actLocalizarExecute()
{
    if (!TfrmTempGridToGrid::actLocalizarExecute())
        return false;
    try {
        Pesquisar();
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return false;
    }
    const bool pending = !processados();
    lblGridSup->setText(pending ? QStringLiteral("Não Processados") : QStringLiteral("Processados"));
    // Processed entries can be viewed but not moved, posted or removed. The handlers do not test
    // the type themselves; they rely on this disabling, and actSalvar is disabled as well as its
    // button.
    for (QWidget *w : std::initializer_list<QWidget *>{sbtProcessar, spbEstornar, spbTdsBaixo,
                                                       spbBaixo, spbCima, spbTdsCima})
        w->setEnabled(pending);
    actSalvar->setEnabled(pending);
    return true;
}

// To be run after each opening of a list, as it works on the fields of the open result. Fields
// missing from the result are skipped; the hidden ones stay readable, and showItems needs COD_EMP
// and LANC.
void TfrmLancNProc::labelColumns(db::Dataset &list)
{
    for (const Column &c : kColumns)
        if (db::Field *field = list.FindField(QString::fromLatin1(c.field)))
            field->SetDisplayLabel(QString::fromUtf8(c.caption));
    for (const char *hidden : {"EXPAND", "COD_EMP", "LANC", "ORIGEM", "CPG", "DT_SAIDA", "COD_FORN"})
        if (db::Field *field = list.FindField(QString::fromLatin1(hidden)))
            field->SetVisible(false);
    if (db::Field *value = list.FindField(QStringLiteral("VR_PRODUTOS")))
        value->SetDisplayFormat(QStringLiteral("#,##0.00"));
}

// The list opened on no entry (an origin none has), titled.
void TfrmLancNProc::opensEmpty(db::Dataset &list, const QString &flag)
{
    FiltroLancNProc none;
    none.company = currentCompany();
    none.branch = dblckFilial->currentData().toInt();
    none.origem = -1;
    // The query still runs, because it is the open result that supplies the fields to be titled.
    AbreLancamentosNProc(list, none, flag);
    labelColumns(list);
}

// Clears the items grid first, so that it does not keep showing items of an entry from the
// previous search. When processed entries are shown, the lower list has no use and is opened on
// nothing.
void TfrmLancNProc::Pesquisar()
{
    const FiltroLancNProc f = filtro();
    opensItems(f.company, -1);
    AbreLancamentosNProc(*upper_, f, processados() ? QStringLiteral("1") : QStringLiteral("0"));
    labelColumns(*upper_);
    if (processados()) {
        opensEmpty(*lower_, QStringLiteral("2"));
    } else {
        AbreLancamentosNProc(*lower_, f, QStringLiteral("2"));
        labelColumns(*lower_);
    }
    setDatasets(upper_.get(), lower_.get());
}

// Works on the list's current record, not on a row number. An inactive or empty list clears the
// items grid instead.
void TfrmLancNProc::showItems(db::Dataset &list)
{
    if (!list.Active() || list.IsEmpty()) {
        opensItems(currentCompany(), -1);
        return;
    }
    opensItems(list.FieldByName(QStringLiteral("COD_EMP")).AsInteger(),
               list.FieldByName(QStringLiteral("LANC")).AsInteger());
}

// The entry's items, titled; for entry −1 none, the grid still titled.
void TfrmLancNProc::opensItems(int company, int lanc)
{
    // The model lets go of the dataset while it is reopened and gets it back only after titles and
    // formats are set, so the grid does not read a half-prepared result.
    itemsModel_->setDataset(nullptr);
    AbreItensLancNProc(*items_, company, lanc);
    for (const Column &c : kItemColumns)
        if (db::Field *field = items_->FindField(QString::fromLatin1(c.field)))
            field->SetDisplayLabel(QString::fromUtf8(c.caption));
    if (db::Field *value = items_->FindField(QStringLiteral("VRUNIT")))
        value->SetDisplayFormat(QStringLiteral("#,##0.00"));
    if (db::Field *quantity = items_->FindField(QStringLiteral("QTD")))
        quantity->SetDisplayFormat(QStringLiteral("#,##0.000"));
    itemsModel_->setDataset(items_.get());
}

// The search runs even after a failed move: moveAll may have moved some entries before the error,
// and the grids must show them. It has its own try, so a second failure is reported too.
void TfrmLancNProc::MoveRegistros(Movimento movimento)
{
    try {
        if (movimento == Movimento::Baixo || movimento == Movimento::Cima)
            moveOne(movimento == Movimento::Baixo);
        else
            moveAll(movimento == Movimento::TodosBaixo);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
    try {
        Pesquisar();
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

// Moves the current record of the source list: the upper one going down, the lower one going up.
// The two checks guard only the way down; either one failing leaves the entry where it is.
void TfrmLancNProc::moveOne(bool down)
{
    const LancamentoNaoProcessado l = LancamentoDoRegistro(down ? *upper_ : *lower_);
    if (down) {
        QString message;
        if (!stock::VerificaConferenciaEntrada(db_, l.COD_EMP, l.LANC, QString::number(l.DOC),
                                               message)) {
            MensagemSistema(message, QStringLiteral("I"));
            return;
        }
        if (!LiberadoWMSOrigem(db_, l, message)) {
            MensagemSistema(message, QStringLiteral("I"));
            return;
        }
    }
    DocMovido = QString::number(l.DOC);
    lblDoc->setText(DocMovido);
    // Asked once the checks have passed and before the move begins, so no transaction waits on the
    // clerk. Without a change the entry moves as it is.
    const std::optional<AlteracaoLancamento> change = PerguntaAlteracaoLancamento(db_, this, l);
    MoveLancamentoNProc(db_, l, down ? QStringLiteral("2") : QStringLiteral("0"), change);
}

void TfrmLancNProc::moveAll(bool down)
{
    // Read first: the moves change the lists under the loop.
    for (const LancamentoNaoProcessado &l : rowsOf(down ? *upper_ : *lower_)) {
        QString message;
        if (down && !LiberadoWMSOrigem(db_, l, message)) {
            MensagemSistema(message, QStringLiteral("I"));
            // A blocked entry is skipped and the rest go on: of documents 10, 11 and 12 with 11
            // blocked, 10 and 12 move. An exception, by contrast, leaves the loop and is caught in
            // MoveRegistros.
            continue;
        }
        DocMovido = QString::number(l.DOC);
        lblDoc->setText(DocMovido);
        const std::optional<AlteracaoLancamento> change = PerguntaAlteracaoLancamento(db_, this, l);
        MoveLancamentoNProc(db_, l, down ? QStringLiteral("2") : QStringLiteral("0"), change);
    }
}

// Takes the entries from the lower list as opened by the last search. The search afterwards runs
// however the posting ended, since a run stopped midway may already have posted some entries.
void TfrmLancNProc::actSalvarExecute()
{
    const QList<LancamentoNaoProcessado> rows = rowsOf(*lower_);
    if (rows.isEmpty())
        return;
    processaSelecionados(db_, rows);
    try {
        Pesquisar();
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

void TfrmLancNProc::spbEstornarClick()
{
    if (!upper_->Active() || upper_->IsEmpty()) {
        MensagemSistema(QStringLiteral("Não há lançamentos não processados a serem estornados!"),
                        QStringLiteral("I"));
        return;
    }
    // Copied before the question is asked, so the document named to the clerk is the one that is
    // checked and removed below.
    const LancamentoNaoProcessado l = LancamentoDoRegistro(*upper_);
    if (!ConfirmacaoSistema(currentUser().name +
                                QStringLiteral(", deseja realmente remover o documento nº ") +
                                QString::number(l.DOC) +
                                QStringLiteral("? Se removido, o mesmo deverá ser lançado "
                                               "novamente via EDI ou manualmente."),
                            QStringLiteral("N")))
        return;
    QString message;
    if (!LiberadoWMSOrigem(db_, l, message)) {
        MensagemSistema(message, QStringLiteral("I"));
        return;
    }
    const ResultadoEstorno r = RemoveLancamentoNProc(db_, l.COD_EMP, l.LANC, QStringLiteral("P"),
                                                  OrigemProcessamento::LancNProc);
    if (!r.removido) {
        MensagemSistema(r.erro, QStringLiteral("E"));
        return;
    }
    // Searched again before the message, so the removed document is already gone from the grid
    // behind it.
    Pesquisar();
    MensagemSistema(QStringLiteral("Documento removido com sucesso!"), QStringLiteral("I"));
}

void TfrmLancNProc::actFecharExecute()
{
    // The items model is detached before the datasets close; the base class does its own closing
    // last.
    itemsModel_->setDataset(nullptr);
    upper_->Close();
    lower_->Close();
    TfrmTempGridToGrid::actFecharExecute();
}

} // namespace tarvo::receipt
