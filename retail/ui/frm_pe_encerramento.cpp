/*
 * Runs the closing of a Pronta Entrega load as a wizard: choose the load, count what came back,
 * check the summary, run the closing, receive the linked romaneio, finish. The first page sets
 * carga_, and the later pages work on that load. Counts are written to the database as they are
 * entered and both grids are refilled from it, so the database and not the grid holds the truth.
 * Leave hooks stop a forward move until a page's checks pass, and enter hooks build the summary,
 * start the closing job and host the romaneio window.
 */
#include "retail/ui/frm_pe_encerramento.h"

#include "framework/app/address_lookups.h"
#include "framework/app/job_runner.h"
#include "framework/core/locale_brasil.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/janela_embutida.h"
#include "logistics/ui/frm_rec_romaneio.h"
#include "retail/conferencia_carregamento.h"
#include "retail/encerramento_carregamento.h"
#include "retail/tdm_pronta_entrega.h"
#include "retail/ui/entrada_produto_pe.h"
#include "retail/ui/frm_pe_data_carregto.h"
#include "retail/ui/pagina_passos.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

QTableWidget *grade(const QStringList &colunas, QWidget *parent)
{
    auto *t = new QTableWidget(0, int(colunas.size()), parent);
    t->setHorizontalHeaderLabels(colunas);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Cells are read-only unless asked otherwise; the grids rely on this to keep codes, descriptions
// and computed quantities from being typed over. The table takes ownership of the item once it is
// set.
QTableWidgetItem *celula(const QVariant &valor, bool editavel = false)
{
    auto *i = new QTableWidgetItem(valor.toString());
    if (!editavel)
        i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
}

// Formats with the same locale that gravaQuantidade parses with, so the text of a cell reads back
// as a number. Three decimals are shown, so 1.23456 appears rounded to 1.235 in that locale's
// notation.
QTableWidgetItem *quantidade(double v, bool editavel = false)
{
    QTableWidgetItem *i =
        celula(localeBrasil().toString(v, 'f', 3), editavel);
    i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

// The order must match the header lists given to tblConferencia and tblResumo in the constructor.
// Both grids share this layout, which lets one key handler and one fill loop serve the two.
enum ColunaConferencia { cCodigo, cDescricao, cCarregada, cVendida, cConferida, cEstoque,
                         cVeiculo, cMotivo };

} // namespace

QString TfrmPEEncerramento::Caption()
{
    return u":: Encerramento - Pronta Entrega ::"_s;
}

// Returns a reference to one shared function, so assigning to it replaces the date question for
// every window of this class. The default shows the modal date dialog and so always holds a value;
// a replacement may also answer with no date.
std::function<std::optional<QDate>(QWidget *)> &TfrmPEEncerramento::PerguntaDataNovoCarregamento()
{
    static std::function<std::optional<QDate>(QWidget *)> pergunta = [](QWidget *parent) {
        return std::optional<QDate>(TfrmPEDataCarregto::Pergunta(parent));
    };
    return pergunta;
}

TfrmPEEncerramento::TfrmPEEncerramento(QWidget *parent)
    : TfrmPEEncerramento(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmPEEncerramento::TfrmPEEncerramento(db::Database &db, QWidget *parent)
    : ui::Wizard(parent), db_(db)
{
    setObjectName(u"TfrmPEEncerramento"_s);
    // Kept as a replaceable function; actPesqProdExecute treats an empty one like a search that
    // chose nothing.
    pesquisaProduto = [this] { return PesquisaProdutoProntaEntrega(db_, this); };
    setWindowTitle(Caption());
    // Closing deletes the window, so it has to be created with new and must not be used by its
    // creator after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    empresa_ = db::currentCompany();
    codUsuario_ = u.userCode;
    usuario_ = u.name.trimmed();
    apelido_ = u.nickname.trimmed();
    setDefaultNextCaption(u"Próximo"_s);
    setBackCaption(u"Anterior"_s);
    setFinishCaption(u"Concluir"_s);
    setCancelCaption(u"Fechar"_s);

    auto *inicio = new QWidget;
    auto *li = new QVBoxLayout(inicio);
    li->addWidget(new QLabel(u"Escolha abaixo o carregamento que deseja encerrar:"_s));
    tblCarregamentos = grade({u"Código"_s, u"Data"_s, u"Filial"_s, u"Situação"_s}, inicio);
    tblCarregamentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CorLinhaAtual(*tblCarregamentos);
    li->addWidget(tblCarregamentos);
    pgInicio = addStep(u"Início"_s, u"Início"_s, QString(), inicio);

    auto *conf = new QWidget;
    auto *lc = new QVBoxLayout(conf);
    entrada = new TEntradaProdutoPE({u"< F4 Remove produto >"_s,
                                     u"< Ctrl + D Qtd Veículo = Qtd Conferida >"_s},
                                    conf);
    edtCodBarras = entrada->edtCodBarras;
    edtCodProd = entrada->edtCodProd;
    edtQtd = entrada->edtQtd;
    btnPesqProd = entrada->btnPesqProd;
    btnAdicionar = entrada->btnAdicionar;
    connect(edtCodBarras, &QLineEdit::editingFinished, this,
            &TfrmPEEncerramento::edtCodBarrasExit);
    connect(btnPesqProd, &QPushButton::clicked, this, &TfrmPEEncerramento::actPesqProdExecute);
    connect(edtCodProd, &QLineEdit::returnPressed, this, &TfrmPEEncerramento::actPesqProdExecute);
    connect(btnAdicionar, &QPushButton::clicked, this,
            &TfrmPEEncerramento::actAdicionarProdExecute);
    lc->addWidget(entrada);
    tblConferencia = grade({u"Código"_s, u"Descrição"_s, u"Qtd Carregada"_s, u"Qtd Vendida"_s,
                            u"Qtd Conferida"_s, u"Qtd Estoque"_s, u"Qtd Veículo"_s,
                            u"Motivo Divergência"_s},
                           conf);
    // cellChanged fires for cells set by code as well as for typed ones; preenchendo_ tells the
    // two apart.
    connect(tblConferencia, &QTableWidget::cellChanged, this,
            &TfrmPEEncerramento::gravaQuantidade);
    // The filter sees F4 and Ctrl+D before the grid does, so the shortcuts work while the grid has
    // the focus.
    tblConferencia->installEventFilter(this);
    CorLinhaAtual(*tblConferencia);
    lc->addWidget(tblConferencia);
    auto *nota = new QLabel(u"* Ao definir valor em \"Qtd Veículo\" será criado um novo "
                            "carregamento para o próximo dia com as quantidades em questão "
                            "conferidas"_s);
    nota->setWordWrap(true);
    lc->addWidget(nota);
    btnSalvarSemEfetivar = botaoSalvarSemEfetivar(lc, conf);
    pgConferencia = addStep(u"Conferência"_s, u"Conferência"_s,
                            u"Realize a conferência dos produtos que restaram no veículo da "
                            "pronta entrega e defina a quantidade que permanecerá no veículo e "
                            "a que voltará ao estoque"_s,
                            conf);

    auto *resumo = new QWidget;
    auto *lr = new QVBoxLayout(resumo);
    tblResumo = grade({u"Código"_s, u"Descrição"_s, u"Qtd Carregada"_s, u"Qtd Vendida"_s,
                       u"Qtd Conferida"_s, u"Qtd Estoque"_s, u"Qtd Veículo"_s,
                       u"Motivo Divergência"_s},
                      resumo);
    tblResumo->setObjectName(u"tblResumo"_s);
    tblResumo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblResumo->installEventFilter(this);
    CorLinhaAtual(*tblResumo);
    lr->addWidget(tblResumo, 1);
    memResumo = new QTextEdit(resumo);
    memResumo->setReadOnly(true);
    lr->addWidget(memResumo, 1);
    btnSalvarSemEfetivarResumo = botaoSalvarSemEfetivar(lr, resumo);
    btnImpConferencia = new QPushButton(u"Imprimir Conferência"_s, resumo);
    btnImpDivergentes = new QPushButton(u"Imprimir Divergentes"_s, resumo);
    for (QPushButton *b : {btnImpConferencia, btnImpDivergentes}) {
        b->setAutoDefault(false);
        // The last item of lr is the button row that botaoSalvarSemEfetivar has just added, so the
        // print buttons land beside its button. Adding anything else to lr before this loop would
        // make the last item something other than that row.
        lr->itemAt(lr->count() - 1)->layout()->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, b] {
            // One handler serves both buttons: the comparison is true just for "Imprimir
            // Divergentes". No document comes back when there is nothing divergent to print, and
            // then no preview opens.
            if (const auto d = RelatorioConferencia(b == btnImpDivergentes))
                report::ShowPreview(*d, u"Pronta Entrega - Motivo da Divergência "_s, this);
        });
    }
    pgResumo = addStep(u"Resumo"_s, u"Resumo"_s,
                       u"Confirme os dados do recebimento antes de prosseguir e efetivar a "
                       "operação"_s,
                       resumo);
    pagEfetivar = new TPaginaPassos(u"Log do Encerramento"_s);
    pgEfetivar = addStep(u"Efetivar"_s, u"Efetivar"_s,
                         u"Aguarde enquanto o carregamento da Pronta Entrega é encerrado"_s,
                         pagEfetivar);
    pnlRomaneio = new QWidget;
    pgRomaneio = addStep(u"Romaneio "_s, u"Romaneio "_s,
                         u"Realize o recebimento do romaneio vinculado ao carregamento"_s,
                         pnlRomaneio);
    auto *fim = new QWidget;
    auto *lf = new QVBoxLayout(fim);
    lblFim = new QLabel(fim);
    lblFim->setWordWrap(true);
    lf->addWidget(lblFim);
    auto *botoesFim = new QHBoxLayout;
    btnVoltar = new QPushButton(u"Voltar ao início"_s, fim);
    btnEncerrar = new QPushButton(u"Encerrar"_s, fim);
    for (QPushButton *b : {btnVoltar, btnEncerrar}) {
        b->setAutoDefault(false);
        botoesFim->addWidget(b);
    }
    botoesFim->addStretch();
    lf->addLayout(botoesFim);
    lf->addStretch();
    connect(btnVoltar, &QPushButton::clicked, this, [this] {
        // The list is read again because a closing may have changed which loads are still open.
        // This also moves the selection to the first row.
        CarregaCarregamentos();
        goTo(pgInicio, false);
    });
    connect(btnEncerrar, &QPushButton::clicked, this, &QWidget::close);
    pgFim = addStep(u"Fim!"_s, u"Fim!"_s, QString(), fim);
    // Answers whether the wizard may be left. The tests run in order, so the question is asked
    // only before the last page and only when closeEvent is not already in progress.
    onCancel = [this] {
        // Closing the window itself (the program ending) asks nothing: only "Fechar" does.
        return currentId() == pgFim || fechandoJanela_ ||
               ConfirmacaoSistema(usuario_ + u", deseja finalizar o Encerramento da Pronta "
                                             "Entrega?"_s,
                                  u"N"_s);
    };

    // The checks apply to a forward move only; going back is never held up by a page that is not
    // yet complete.
    setLeaveHook(pgInicio, [this](Direction d) { return d != Direction::Next || inicioNext(); });
    setLeaveHook(pgConferencia,
                 [this](Direction d) { return d != Direction::Next || conferenciaNext(); });
    setEnterHook(pgResumo, [this](Direction) { resumoPage(); });
    setLeaveHook(pgResumo, [this](Direction d) {
        return d != Direction::Next ||
               ConfirmacaoSistema(usuario_ + u", deseja continuar e efetivar os dados "
                                             "conferidos?"_s);
    });
    // The closing must start only on the way forward. Coming back here from the romaneio page
    // would otherwise run the job a second time for the same load.
    setEnterHook(pgEfetivar, [this](Direction d) {
        if (d == Direction::Next)
            efetivarPage();
    });
    setBackEnabled(pgEfetivar, false);
    // Finishing is switched off on each page before the last, so the wizard can't be concluded
    // halfway through.
    for (int id : {pgInicio, pgConferencia, pgResumo, pgEfetivar, pgRomaneio})
        setFinishEnabled(id, false);
    setEnterHook(pgRomaneio, [this](Direction) { romaneioPage(); });
    // The direction is ignored on purpose of the check: an unsaved receipt holds the page both
    // forward and backward.
    setLeaveHook(pgRomaneio, [this](Direction) { return romaneioLeave(); });
    setEnterHook(pgFim, [this](Direction) {
        lblFim->setText(usuario_ + u", obrigado por utilizar o Encerramento da Pronta Entrega"
                                   "!\n\nO que deseja fazer agora?"_s);
    });

    setStepSubtitle(pgInicio, app::RetornaSaudacao(usuario_, db_) +
                                  u", seja bem vindo ao Encerramento da Pronta Entrega!"_s);
    const AcessoRomaneio acesso = AcessoRecebimentoRomaneio(db_, empresa_, codUsuario_);
    if (!acesso.erro.isEmpty())
        MensagemSistema(acesso.erro, u"E"_s);
    // Without permission the romaneio step is passed over and the wizard goes from the closing to
    // the last page. An error from the lookup is shown first, but the decision rests on permitido
    // alone.
    setSkipped(pgRomaneio, !acesso.permitido);
    CarregaCarregamentos();
    resize(1000, 640);
    start();
}

TfrmPEEncerramento::~TfrmPEEncerramento() = default;

void TfrmPEEncerramento::closeEvent(QCloseEvent *event)
{
    // The flag covers just the base class call, during which onCancel may be consulted. It is
    // lowered again afterwards so that a close that was not carried out leaves "Fechar" asking its
    // question as before.
    fechandoJanela_ = true;
    ui::Wizard::closeEvent(event);
    fechandoJanela_ = false;
}

bool TfrmPEEncerramento::eventFilter(QObject *objeto, QEvent *evento)
{
    // Only key presses from the two product grids are examined, and only those the handler reports
    // as used are swallowed. Everything else goes on to the wizard, so typing and arrow keys keep
    // working.
    if ((objeto == tblConferencia || objeto == tblResumo) && evento->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(evento);
        if (wwdbgrdProdutosConferenciaKeyDown(k->key(), k->modifiers(),
                                              static_cast<QTableWidget *>(objeto)))
            return true;
    }
    return ui::Wizard::eventFilter(objeto, evento);
}

// Returns true when the key was one of the two shortcuts, even if nothing was changed: no current
// row, a declined question or a refusal all count as handled. F4 must come without modifiers,
// which leaves Alt+F4 to the window system.
bool TfrmPEEncerramento::wwdbgrdProdutosConferenciaKeyDown(int tecla,
                                                          Qt::KeyboardModifiers modificadores,
                                                          QTableWidget *grade)
{
    const bool f4 = tecla == Qt::Key_F4 && modificadores == Qt::NoModifier;
    const bool ctrlD = tecla == Qt::Key_D && modificadores == Qt::ControlModifier;
    if (!f4 && !ctrlD)
        return false;
    QTableWidget *tbl = grade == tblResumo ? tblResumo : tblConferencia;
    const int linha = tbl->currentRow();
    if (linha < 0 || linha >= tbl->rowCount())
        return true;
    // Code and row number are taken now because the reload below destroys the items of both grids.
    const int produto = tbl->item(linha, cCodigo)->text().toInt();
    QString recusa;
    if (ctrlD) {
        recusa = TudoNoVeiculoEncerramento(db_, carga_, produto);
    } else {
        // Removal asks first, with "N" passed to the question, while Ctrl+D acts at once.
        if (!ConfirmacaoSistema(u"Deseja remover o produto %1 - %2 da conferência?"_s
                                    .arg(produto)
                                    .arg(tbl->item(linha, cDescricao)->text()),
                                u"N"_s))
            return true;
        recusa = RemoveConferenciaEncerramento(db_, carga_, produto);
    }
    if (!recusa.isEmpty())
        MensagemSistema(recusa, u"I"_s);
    // The reload runs after a refusal too, so the grids show what is stored in either case.
    CarregaConferencia();
    // The summary text depends on the vehicle quantities and on whether rows exist, and both can
    // change here without the page being entered again.
    if (tbl == tblResumo)
        resumoPage();
    // Refilling drops the current cell, so it is put back on the same row or on the new last one.
    // Removing row 4 of rows 0 to 4 leaves four rows, and min(4, 3) selects row 3.
    if (tbl->rowCount() > 0)
        tbl->setCurrentCell(std::min(linha, tbl->rowCount() - 1), cCodigo);
    return true;
}

void TfrmPEEncerramento::CarregaCarregamentos()
{
    tblCarregamentos->setRowCount(0);
    // The LEFT JOIN keeps a load whose division has no match in TDIVISAO; its name is then simply
    // empty. Loads with a status other than the three listed are not offered.
    QSqlQuery q = db_.exec(u"SELECT C.ID_CARREGTO, C.DATA, C.COD_DIV_PE, D.RAZAO_SOCIAL, "
                           "C.STATUS FROM PE_CARREGAMENTO C LEFT JOIN TDIVISAO D ON D.COD_EMP = "
                           "C.COD_EMP AND D.COD_DIV = C.COD_DIV_PE WHERE C.COD_EMP = ? AND "
                           "C.STATUS IN ('T', 'R', 'P') ORDER BY C.ID_CARREGTO"_s,
                           {empresa_});
    while (q.next()) {
        const int r = tblCarregamentos->rowCount();
        tblCarregamentos->insertRow(r);
        tblCarregamentos->setItem(r, 0, celula(q.value(0)));
        // efetivarPage parses this text back into a date with the same dd/MM/yyyy pattern, so the
        // two formats have to change together.
        tblCarregamentos->setItem(
            r, 1, celula(q.value(1).toDateTime().date().toString(u"dd/MM/yyyy"_s)));
        // The zeros are a fixed prefix and not padding to a width: division 2 gives "002-" and
        // division 12 gives "0012-", followed by the name. The closing log reuses this text.
        tblCarregamentos->setItem(
            r, 2, celula(u"00"_s + q.value(2).toString() + u"-"_s + q.value(3).toString()));
        tblCarregamentos->setItem(
            r, 3, celula(TdmProntaEntrega::DescricaoStatus(q.value(4).toString().trimmed())));
    }
    if (tblCarregamentos->rowCount() > 0)
        tblCarregamentos->selectRow(0);
}

// Fixes the load for the rest of the wizard. carga_ must be set before CarregaConferencia runs,
// since the query, the edits and the closing itself all use it.
bool TfrmPEEncerramento::inicioNext()
{
    const int r = tblCarregamentos->currentRow();
    if (tblCarregamentos->rowCount() == 0 || r < 0) {
        MensagemSistema(u"Não há carregamentos em trânsito para encerrar!"_s, u"I"_s);
        return false;
    }
    carga_ = tblCarregamentos->item(r, 0)->text().toInt();
    CarregaConferencia();
    return true;
}

// Refills both grids from one reading of the database, so they can't disagree. Existing items are
// destroyed, which means callers must not keep item pointers or count on the current row across
// this call.
void TfrmPEEncerramento::CarregaConferencia()
{
    // Each setItem on the conference grid emits cellChanged. Without this flag gravaQuantidade
    // would store the value and call this method again while the grid is still half filled.
    preenchendo_ = true;
    const VerificacaoEncerramento v = VerificaConferenciaEncerramento(db_, empresa_, carga_);
    // The summary's copy takes no typing: only the conference grid edits the quantities.
    for (QTableWidget *t : {tblConferencia, tblResumo}) {
        const bool editavel = t == tblConferencia;
        t->setRowCount(0);
        for (const ConferenciaEncerramento &c : v.linhas) {
            const int r = t->rowCount();
            t->insertRow(r);
            t->setItem(r, cCodigo, celula(c.COD_PROD));
            t->setItem(r, cDescricao, celula(c.DESCRICAO));
            t->setItem(r, cCarregada, quantidade(c.QTD_CARREGTO));
            t->setItem(r, cVendida, quantidade(c.QTD_VENDIDA));
            t->setItem(r, cConferida, quantidade(c.QTD));
            t->setItem(r, cEstoque, quantidade(c.QTD_ESTOQUE, editavel));
            t->setItem(r, cVeiculo, quantidade(c.QTD_VEICULO, editavel));
            t->setItem(r, cMotivo, celula(c.MOTIVO_DIVERGENCIA));
        }
    }
    preenchendo_ = false;
}

// Stores one typed quantity and then reloads the grids, whatever the outcome. Text that is not a
// number, or a negative one, is not sent to the database and gives no message; the reload just
// puts the stored value back. Zero is accepted.
void TfrmPEEncerramento::gravaQuantidade(int linha, int coluna)
{
    if (preenchendo_ || (coluna != cEstoque && coluna != cVeiculo))
        return;
    bool ok = false;
    const double v = localeBrasil()
                         .toDouble(tblConferencia->item(linha, coluna)->text(), &ok);
    const int produto = tblConferencia->item(linha, cCodigo)->text().toInt();
    // The comparison with cEstoque says which of the two quantities is meant: true for the stock
    // column, false for the vehicle column.
    const QString recusa =
        ok && v >= 0 ? GravaQuantidadeEncerramento(db_, carga_, produto, coluna == cEstoque, v)
                     : QString();
    CarregaConferencia();
    if (!recusa.isEmpty())
        MensagemSistema(recusa, u"I"_s);
}

// Shared by the button and the bar code reader; returns true only when the count was stored. Code
// and quantity must both be above zero, and the quantity is read in the same locale the grid uses.
bool TfrmPEEncerramento::actAdicionarProdExecute()
{
    bool ok = false;
    const int produto = edtCodProd->text().trimmed().toInt(&ok);
    if (!ok || produto <= 0) {
        MensagemSistema(u"Informe o produto!"_s, u"I"_s);
        return false;
    }
    const double qtd =
        localeBrasil().toDouble(edtQtd->text().trimmed(), &ok);
    if (!ok || qtd <= 0) {
        MensagemSistema(u"Informe a quantidade!"_s, u"I"_s);
        return false;
    }
    // The unit comes from the product record and not from the screen. A code with no record gives
    // an empty unit, and the call below decides what to answer.
    const QString unid =
        db_.scalar(u"SELECT UNID FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
                   {empresa_, produto})
            .toString()
            .trimmed();
    const QString recusa =
        AdicionaConferenciaEncerramento(db_, carga_, produto, unid, qtd, usuario_);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        return false;
    }
    // The entry is cleared only after the count was accepted, so a refused one stays on screen to
    // be corrected.
    entrada->limpa();
    entrada->focaEntrada();
    CarregaConferencia();
    return true;
}

// Decides whether the count is complete enough for the summary. The checks run in this order:
// nothing counted, differences without a reason, stock plus vehicle against counted, products not
// counted. Agreeing to go on with an empty count does not skip the last check, which can still
// hold the page.
bool TfrmPEEncerramento::conferenciaNext()
{
    const VerificacaoEncerramento v = VerificaConferenciaEncerramento(db_, empresa_, carga_);
    if (v.linhas.isEmpty() &&
        !ConfirmacaoSistema(u"Não há produtos conferidos para este carregamento. Tem certeza "
                            "que deseja continuar?"_s,
                            u"N"_s))
        return false;
    // Reasons are stored one by one as they are given. If a later product or check stops the move,
    // the ones already saved remain and their products are passed over on the next attempt.
    for (const ConferenciaEncerramento &c : v.linhas) {
        if (!c.divergente() || !c.MOTIVO_DIVERGENCIA.isEmpty())
            continue;
        if (!ConfirmacaoSistema(usuario_ + u", a quantidade conferida do produto %1 - %2 está "
                                           "divergente em relação a quantidade carregada "
                                           "originalmente e a quantidade vendida.\rDeseja "
                                           "justificar a divergência e continuar?"_s
                                               .arg(c.COD_PROD)
                                               .arg(c.DESCRICAO),
                                u"N"_s)) {
            MensagemSistema(usuario_ + u", realize a conferência total dos produtos ou registre "
                                       "o motivo da divergência para continuar o processo de "
                                       "Encerramento!"_s,
                            u"I"_s);
            return false;
        }
        // Repeats until a reason is stored. Giving no answer leaves the conference page open, a
        // blank text asks again, and a refused text shows why before asking again.
        for (;;) {
            const std::optional<QString> motivo =
                PerguntaTexto(u"Motivo"_s, u"Motivo da divergência"_s);
            if (!motivo)
                return false;
            if (motivo->trimmed().isEmpty())
                continue;
            const QString recusa = GravaMotivoDivergencia(db_, carga_, c.COD_PROD, *motivo);
            if (recusa.isEmpty())
                break;
            MensagemSistema(recusa, u"I"_s);
        }
    }
    // Runs over every row before the page may be left. With 5 counted, 2 for stock and 3 for the
    // vehicle pass, while 2 and 2 add up to 4 and stop the move.
    for (const ConferenciaEncerramento &c : v.linhas)
        if (!c.somaConfere()) {
            MensagemSistema(u"Somatória das quantidades \"Estoque\" e \"Veículo\" deve ser igual "
                            "a \"Conferida\"! Verifique antes de continuar!"_s,
                            u"I"_s);
            return false;
        }
    if (!v.naoConferidos.isEmpty()) {
        MensagemSistema(usuario_ + u", um ou mais itens não foram conferidos, realize a "
                                   "conferência de todos os produtos deste carregamento!\r\r"
                                   "Produtos não conferidos:\r"_s +
                            v.naoConferidos.join(u'\r'),
                        u"I"_s);
        return false;
    }
    // The reasons typed above are in the database but not yet in the grids; this brings them into
    // the summary grid, which is the next page.
    CarregaConferencia();
    return true;
}

// Builds the text from a fresh reading, so it follows changes made with the shortcuts on this same
// page. With no counted rows only the note on the final status is left. efetivarPage later copies
// the finished text into the log header.
void TfrmPEEncerramento::resumoPage()
{
    const VerificacaoEncerramento v = VerificaConferenciaEncerramento(db_, empresa_, carga_);
    QString t = u"Confira o que será feito no encerramento:\n\n\n"_s;
    if (!v.linhas.isEmpty()) {
        t += u"1º - Será criado um pedido de venda na filial PE, onde será negativado o estoque "
             "dos produtos conferidos.\n\n"_s;
        t += u"2º - Será criado um lançamento de entrada na filial CD, onde será positivado o "
             "estoque dos produtos conferidos.\n\n"_s;
        bool veiculo = false;
        // One product with a vehicle quantity above zero is enough to announce the new load.
        for (const ConferenciaEncerramento &c : v.linhas)
            veiculo = veiculo || c.QTD_VEICULO > 0;
        if (veiculo)
            t += u"4º - Será criado um novo carregamento para a filial PE com os produtos que "
                 "mantiveram saldo no veículo.\n\n"_s;
    }
    t += u"O status do carregamento se tornará \"Finalizado\" e não poderá mais sofrer "
         "alterações"_s;
    memResumo->setPlainText(t);
}

// Runs the closing as a job when the page is entered going forward. Next is off from the start and
// comes back only after success; since Back is off for this page as well, a failed closing can't
// be walked past with either button.
void TfrmPEEncerramento::efetivarPage()
{
    setNextEnabled(pgEfetivar, false);
    pagEfetivar->definePassos(PassosEncerramentoCarregamento());
    // The list still has the row chosen on the first page as its current one. The header takes
    // branch and date from it, and both stay blank if no row is current.
    const int linha = tblCarregamentos->currentRow();
    pagEfetivar->defineCabecalho(
        {.titulo = u"Pronta Entrega - Log de Encerramento"_s,
         .usuario = usuario_,
         .filial = linha >= 0 ? tblCarregamentos->item(linha, 2)->text() : QString(),
         .data = linha >= 0 ? QDate::fromString(tblCarregamentos->item(linha, 1)->text(),
                                                u"dd/MM/yyyy"_s)
                            : QDate(),
         .codigo = carga_,
         .resumo = memResumo->toPlainText()});
    ResultadoEncerramento r;
    EncerramentoCarregamento e{
        .empresa = empresa_,
        .idCarregto = carga_,
        .usuario = {usuario_, apelido_},
        .dataNovoCarregamento = [this] { return PerguntaDataNovoCarregamento()(this); },
        .pausa = [this](int s) { pagEfetivar->pausa(s * 1000); }};
    // The job uses r and e by reference and r is read right below, so this code depends on executa
    // returning only when the work is over. Cancelling is off for this job.
    pagEfetivar->executa({.titulo = u"Encerramento"_s,
                          .trabalho = [&](db::Database &db, jobs::JobControl &c) {
                              r = EncerrarCarregamento(db, e, c);
                          },
                          .banco = &db_,
                          .cancelavel = false});
    // Failed steps are marked before the result is tested, so they also show in the log of a
    // closing that was concluded.
    for (int passo : r.passosFalhos)
        pagEfetivar->marcaFalha(passo);
    if (!r.concluido) {
        MensagemSistema(r.mensagem, u"E"_s);
        return;
    }
    setNextEnabled(pgEfetivar, true);
}

// Serves both the search button and Enter in the code field. A typed code is looked up directly;
// the search window opens only when the field is empty. Text that is not a number becomes 0 and
// goes on to the lookup.
void TfrmPEEncerramento::actPesqProdExecute()
{
    int produto = edtCodProd->text().trimmed().toInt();
    if (edtCodProd->text().trimmed().isEmpty()) {
        produto = pesquisaProduto ? pesquisaProduto() : 0;
        // Zero means that nothing was chosen: the entry is emptied and the focus goes back to the
        // code, with no message.
        if (produto <= 0) {
            entrada->limpa();
            edtCodProd->setFocus();
            return;
        }
    }
    const auto p = LocalizarProduto(db_, empresa_, QString::number(produto), BuscaProduto::Codigo);
    if (!p) {
        MensagemSistema(u"Produto não encontrado!"_s, u"I"_s);
        entrada->limpaProduto();
        return;
    }
    entrada->mostra(*p);
    // An already counted product is shown in the grid.
    for (int l = 0; l < tblConferencia->rowCount(); ++l)
        if (tblConferencia->item(l, cCodigo)->text().toInt() == produto)
            tblConferencia->setCurrentCell(l, cCodigo);
    // The proposed quantity is selected, so typing replaces it and a plain confirmation keeps it.
    edtQtd->setFocus();
    edtQtd->selectAll();
}

// Handles a scanned code. editingFinished comes both on Enter and when the field loses the focus,
// so one scan can call this more than once.
void TfrmPEEncerramento::edtCodBarrasExit()
{
    const QString codigo = edtCodBarras->text().trimmed();
    if (lendoCodBarras_)
        return;
    if (codigo.isEmpty()) {
        edtCodProd->setFocus();
        return;
    }
    // The message boxes and focus changes below take the focus from the field and could signal it
    // again. The flag makes those nested calls return at once, and each exit from here on has to
    // lower it.
    lendoCodBarras_ = true;
    // The boxing bar code proposes a box; the unit's, its conversion factor.
    const auto p = LocalizarProdutoCodBarras(db_, empresa_, codigo);
    if (!p) {
        MensagemSistema(u"Código de barras não cadastrado!"_s, u"I"_s);
        edtCodBarras->setFocus();
        lendoCodBarras_ = false;
        return;
    }
    entrada->mostra(*p);
    // With "S" the reader stops at the quantity for the user to type it. Any other value, or no
    // parameter row, adds the product at once with the quantity proposed by the lookup.
    const bool digitaQtd =
        db_.scalar(u"SELECT CONF_COD_BARRAS FROM PE_PARAMETROS WHERE COD_EMP = ?"_s, {empresa_})
            .toString()
            .trimmed() == u"S"_s;
    if (digitaQtd) {
        edtQtd->setFocus();
        edtQtd->selectAll();
    } else if (actAdicionarProdExecute()) {
        // Back to the bar code field, so the next product can be scanned without touching the
        // screen.
        edtCodBarras->setFocus();
    }
    lendoCodBarras_ = false;
}

// Builds the printed count from the stored rows. For divergentes the test is a saved reason, not
// the difference itself, so a differing product without a reason is left out. An empty list stops
// only that variant; the full report is produced even with no rows.
std::optional<report::Document> TfrmPEEncerramento::RelatorioConferencia(bool divergentes)
{
    QList<ConferenciaEncerramento> linhas;
    // The loop runs over a member of the returned object, and binding to that member keeps the
    // whole temporary alive until the loop ends.
    for (const ConferenciaEncerramento &l :
         VerificaConferenciaEncerramento(db_, empresa_, carga_).linhas)
        if (!divergentes || !l.MOTIVO_DIVERGENCIA.trimmed().isEmpty())
            linhas << l;
    if (divergentes && linhas.isEmpty()) {
        MensagemSistema(u"Nenhum motivo de divergência salvo para impressão "_s, u"I"_s);
        return std::nullopt;
    }
    const report::PageSetup pagina = report::PageSetup::a4();
    report::BandReport r(pagina);
    const report::Font fonte = report::fixedFont(8);
    const report::Font titulo = report::fixedFont(11, true);
    const double largura = pagina.widthMm - pagina.leftMm - pagina.rightMm;
    const double direita = largura - 70;
    // Code, description, loaded, sold, counted, difference, reason.
    const double x[] = {0, 16, 66, 88, 108, 130, 150};
    const double w[] = {15, 49, 20, 19, 20, 18, largura - 150};
    const char16_t *colunas[] = {u"Código ",       u"Descrição ",   u"Qtd Carregada",
                                 u"Qtd Vendida",   u"Qtd Conferida", u"Qtd Dif.",
                                 u"Motivo Divergência "};
    const char16_t *campos[] = {u"COD", u"DESC", u"CARREG", u"VEND", u"CONF", u"DIF", u"MOTIVO"};
    report::Band &cab = r.pageHeader();
    cab.height(30)
        .text(0, 0, u":: ERP - Tarvo ::"_s, titulo)
        .text(0, 6, u"Pronta Entrega - Motivo da Divergência "_s, titulo)
        .text(direita, 0,
              u"Data/Hora Emissão : "_s +
                  db::DataHoraServidor(db_).toString(u"dd/MM/yyyy HH:mm:ss"_s),
              fonte)
        .text(direita, 5, u"Usuário Emissão   : "_s + apelido_, fonte)
        .text(0, 14, u"Carregamento : "_s + QString::number(carga_), fonte)
        .line(0, 20, largura, 20)
        .line(0, 29, largura, 29);
    r.detail().height(4);
    for (int i = 0; i < 7; ++i) {
        // Columns 2 to 5 hold the quantities and are aligned right, heading and value alike.
        const report::Align a = i >= 2 && i <= 5 ? report::Align::Right : report::Align::Left;
        cab.text(x[i], 23, QString::fromUtf16(colunas[i]), fonte, a, w[i]);
        r.detail().field(x[i], 0, w[i], QString::fromUtf16(campos[i]), QString(), a, fonte);
    }
    const auto q = [](double v) { return localeBrasil().toString(v, 'f', 3); };
    report::ReportRun run(r);
    // The keys repeat the names in campos. DIF is what should have come back minus what was
    // counted: 10 loaded, 6 sold and 3 counted give 1 missing, and 5 counted would give -1, a
    // surplus.
    for (const ConferenciaEncerramento &l : linhas)
        run.addRow({{u"COD"_s, l.COD_PROD},
                    {u"DESC"_s, l.DESCRICAO},
                    {u"CARREG"_s, q(l.QTD_CARREGTO)},
                    {u"VEND"_s, q(l.QTD_VENDIDA)},
                    {u"CONF"_s, q(l.QTD)},
                    {u"DIF"_s, q(l.QTD_CARREGTO - l.QTD_VENDIDA - l.QTD)},
                    {u"MOTIVO"_s, l.MOTIVO_DIVERGENCIA}});
    return run.finish();
}

// The row it builds becomes the last item of layout, and the constructor relies on that to add
// more buttons to it. The button belongs to pagina.
QPushButton *TfrmPEEncerramento::botaoSalvarSemEfetivar(QVBoxLayout *layout, QWidget *pagina)
{
    // The counted rows are already stored: the load keeps its status for a later closing.
    auto *b = new QPushButton(u"Salvar sem efetivar"_s, pagina);
    // In a dialog Enter can press an auto-default button; with this off, Enter in an entry field
    // does not leave the count.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this] { goTo(pgFim, false); });
    auto *linha = new QHBoxLayout;
    linha->addStretch();
    linha->addWidget(b);
    layout->addLayout(linha);
    return b;
}

bool TfrmPEEncerramento::romaneioLeave()
{
    // A receipt half typed would be lost with the hosted window.
    auto *janela = qobject_cast<logistics::TfrmRecRomaneio *>(romaneio_);
    // With no hosted window the cast gives null and the page may be left.
    if (!janela || !janela->alterando())
        return true;
    MensagemSistema(u"Salve ou cancele o registro antes de prosseguir!"_s, u"I"_s);
    return false;
}

// Builds a new window on each visit, so a load chosen later never shows the receipt of an earlier
// one. The pointer is cleared right after the delete so that romaneioLeave can't meet a destroyed
// window.
void TfrmPEEncerramento::romaneioPage()
{
    delete romaneio_;
    romaneio_ = nullptr;
    // MIN returns one row even when the load has no romaneio; its null becomes 0 and the window
    // opens without a record selected. With 15 and 18 linked, 15 is shown.
    const int rom = db_.scalar(u"SELECT MIN(COD_ROM) FROM PE_CARREGTO_ROMANEIO WHERE COD_EMP = ? "
                               "AND ID_CARREGTO = ?"_s,
                               {empresa_, carga_})
                        .toInt();
    auto *janela = new logistics::TfrmRecRomaneio(db_);
    ui::EmbutaJanelaNaPagina(*janela, *pnlRomaneio, {u"btnFechar"_s});
    // The page shows the load's own delivery load: no search for another.
    janela->Pesquisar->setVisible(false);
    romaneio_ = janela;
    if (rom > 0) {
        janela->InstSelectRecRoma(QString::number(rom));
        janela->ConsultaItinerario();
    }
    janela->show();
}

} // namespace tarvo::retail
