#include "taxbooks/ui/frm_ajuste_registros_efd_piscofins.h"

#include "framework/app/job_runner.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/period_validation.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;

namespace {

QPushButton *botao(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QLineEdit *campoData(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setInputMask(u"99/99/00;_"_s);
    e->setMinimumWidth(90);
    return e;
}

db::TRyApplicationContextUserData usuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

bool antesDe(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    bool na = false, nb = false;
    const double da = a.toDouble(&na), db = b.toDouble(&nb);
    if (na && nb && a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString)
        return da < db;
    if (a.typeId() == QMetaType::QDateTime || a.typeId() == QMetaType::QDate)
        return a.toDateTime() < b.toDateTime();
    return a.toString() < b.toString();
}

} // namespace

QString TfrmAjusteRegistrosEFDPISCOFINS::Caption()
{
    return u":: Ajuste de Registros ::"_s;
}

TfrmAjusteRegistrosEFDPISCOFINS::TfrmAjusteRegistrosEFDPISCOFINS(QWidget *parent)
    : TfrmAjusteRegistrosEFDPISCOFINS(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmAjusteRegistrosEFDPISCOFINS::TfrmAjusteRegistrosEFDPISCOFINS(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"frmAjusteRegistrosEFDPISCOFINS"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    cbbFilial = new QComboBox(this);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(260);
    auto *lblFilial = new QLabel(u"Filial"_s, this);
    lblFilial->setBuddy(cbbFilial);
    topo->addWidget(lblFilial);
    topo->addWidget(cbbFilial);
    topo->addStretch(1);
    layout->addLayout(topo);

    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    Ajusta_Registros = buildAjustaRegistros();
    Recalculo_ST = buildRecalculoST();
    pgcPrincipal->addTab(Ajusta_Registros, u"Ajusta_Registros"_s);
    pgcPrincipal->addTab(Recalculo_ST, u"Recalculo_ST"_s);
    layout->addWidget(pgcPrincipal, 1);

    auto *botoes = new QHBoxLayout;
    btnExecutar = botao(this, u"btnExecutar"_s, u"Executar"_s);
    btnFechar = botao(this, u"btnFechar"_s, u"Fechar"_s);
    botoes->addStretch(1);
    botoes->addWidget(btnExecutar);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    lblStatus = new QLabel(StatusBar1);
    lblStatus->setObjectName(u"lblStatus"_s);
    StatusBar1->addWidget(lblStatus, 1);
    auto *unidade = new QLabel(u"UF_frmAjusteRegistros"_s, StatusBar1);
    unidade->setObjectName(u"lblUnidade"_s);
    StatusBar1->addPermanentWidget(unidade);
    layout->addWidget(StatusBar1);

    actAjuda = new QAction(u"Ajuda"_s, this);
    actAjuda->setObjectName(u"actAjuda"_s);
    actAjuda->setShortcut(QKeySequence(Qt::Key_F1));
    actFechar = new QAction(u"Fechar"_s, this);
    actFechar->setObjectName(u"actFechar"_s);
    actFechar->setShortcut(QKeySequence(u"Ctrl+F"_s));
    for (QAction *a : {actAjuda, actFechar}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    connect(actAjuda, &QAction::triggered, this,
            [this] { ui::guarded([this] { TfrmTemplateAjuda::ShowHelp(this); }); });
    connect(actFechar, &QAction::triggered, this, &QWidget::close);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(btnPesquisa, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisaClick(); }); });
    connect(btnExecutar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnExecutarClick(); }); });
    connect(pgcPrincipal, &QTabWidget::currentChanged, this,
            &TfrmAjusteRegistrosEFDPISCOFINS::pageChanged);
    pageChanged(0);
}

QWidget *TfrmAjusteRegistrosEFDPISCOFINS::buildAjustaRegistros()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"Ajusta_Registros"_s);
    auto *layout = new QVBoxLayout(page);
    auto *linha = new QHBoxLayout;
    cbbComandoSQL = new QComboBox(page);
    cbbComandoSQL->setObjectName(u"cbbComandoSQL"_s);
    cbbComandoSQL->setMinimumWidth(320);
    btnPesquisa = botao(page, u"btnPesquisa"_s, u"Pesquisar"_s);
    btnPesquisa->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    auto *lblComando = new QLabel(u"Comando"_s, page);
    lblComando->setBuddy(cbbComandoSQL);
    linha->addWidget(lblComando);
    linha->addWidget(cbbComandoSQL);
    linha->addWidget(btnPesquisa);
    linha->addStretch(1);
    layout->addLayout(linha);
    dbnavNavegador = new QToolBar(page);
    dbnavNavegador->setObjectName(u"dbnavNavegador"_s);
    dbnavNavegador->setToolButtonStyle(Qt::ToolButtonIconOnly);
    layout->addWidget(dbnavNavegador);
    dbgResultPesq = new QTableWidget(page);
    dbgResultPesq->setObjectName(u"dbgResultPesq"_s);
    dbgResultPesq->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgResultPesq->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgResultPesq->setMinimumHeight(260);
    layout->addWidget(dbgResultPesq, 1);
    buildNavigator();
    connect(dbgResultPesq->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) {
                // The result ordered by the clicked column (unsaved edits are dropped).
                auto &rows = comando_.linhas.rows;
                std::stable_sort(rows.begin(), rows.end(),
                                 [column](const QVariantList &a, const QVariantList &b) {
                                     return antesDe(a.value(column), b.value(column));
                                 });
                fillResult();
            });
    connect(dbgResultPesq, &QTableWidget::currentCellChanged, this, [this] { updateNavigator(); });
    return page;
}

void TfrmAjusteRegistrosEFDPISCOFINS::buildNavigator()
{
    struct Botao {
        const char16_t *nome, *dica;
        QStyle::StandardPixmap icone;
        std::function<void()> acao;
        bool edita;
    };
    QTableWidget *g = dbgResultPesq;
    const auto vai = [g](int row) {
        if (row >= 0 && row < g->rowCount())
            g->setCurrentCell(row, std::max(0, g->currentColumn()));
    };
    const Botao botoes[] = {
        {u"actPrimeiro", u"Primeiro Registro", QStyle::SP_MediaSkipBackward, [vai] { vai(0); },
         false},
        {u"actAnterior", u"Registro Anterior", QStyle::SP_MediaSeekBackward,
         [vai, g] { vai(g->currentRow() - 1); }, false},
        {u"actProximo", u"Proximo Registro", QStyle::SP_MediaSeekForward,
         [vai, g] { vai(g->currentRow() + 1); }, false},
        {u"actUltimo", u"Ultimo Registro", QStyle::SP_MediaSkipForward,
         [vai, g] { vai(g->rowCount() - 1); }, false},
        {u"actInserir", u"Inserir Registro", QStyle::SP_FileDialogNewFolder,
         [this] { actInserirExecute(); }, true},
        {u"actDeletar", u"Deletar Registro", QStyle::SP_TrashIcon, [this] { actDeletarExecute(); },
         true},
        {u"actEditar", u"Editar Registro", QStyle::SP_FileDialogDetailedView,
         [g] {
             if (QTableWidgetItem *item = g->currentItem())
                 g->editItem(item);
         },
         true},
        {u"actGravar", u"Gravar Alterações", QStyle::SP_DialogSaveButton,
         [this] { actGravarExecute(); }, true},
        {u"actCancelar", u"Cancelar Alterações", QStyle::SP_DialogCancelButton,
         [this] { actCancelarExecute(); }, true},
        {u"actAtualizar", u"Atualizar Registros", QStyle::SP_BrowserReload,
         [this] { btnPesquisaClick(); }, false},
    };
    for (const Botao &b : botoes) {
        QAction *a =
            dbnavNavegador->addAction(style()->standardIcon(b.icone), QString::fromUtf16(b.dica));
        a->setObjectName(QString::fromUtf16(b.nome));
        a->setToolTip(QString::fromUtf16(b.dica));
        const std::function<void()> acao = b.acao;
        connect(a, &QAction::triggered, this, [acao] { ui::guarded(acao); });
        if (b.edita)
            edicao_ << a;
    }
    updateNavigator();
}

QWidget *TfrmAjusteRegistrosEFDPISCOFINS::buildRecalculoST()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"Recalculo_ST"_s);
    auto *layout = new QVBoxLayout(page);
    auto *periodo = new QHBoxLayout;
    mskDtIni = campoData(page, u"mskDtIni"_s);
    mskDtFim = campoData(page, u"mskDtFim"_s);
    periodo->addWidget(new QLabel(u"Período:"_s, page));
    periodo->addWidget(mskDtIni);
    periodo->addWidget(new QLabel(u"a"_s, page));
    periodo->addWidget(mskDtFim);
    periodo->addStretch(1);
    layout->addLayout(periodo);
    auto *lblClausulas = new QLabel(u"Acréscimo de cláusulas:"_s, page);
    layout->addWidget(lblClausulas);
    mmClausulas = new QPlainTextEdit(page);
    mmClausulas->setObjectName(u"mmClausulas"_s);
    mmClausulas->setPlaceholderText(u"AND DOC = 123"_s);
    lblClausulas->setBuddy(mmClausulas);
    layout->addWidget(mmClausulas, 1);
    return page;
}

void TfrmAjusteRegistrosEFDPISCOFINS::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    ui::guarded([this] { FormActivate(); });
}

bool TfrmAjusteRegistrosEFDPISCOFINS::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && mostrada_)
        ui::guarded([this] { FormActivate(); });
    return QWidget::event(event);
}

void TfrmAjusteRegistrosEFDPISCOFINS::FormActivate()
{
    const db::TRyApplicationContextUserData u = usuario();
    PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), u.userCode), false,
                         cbbFilial);
    if (cbbFilial->count() > 0)
        cbbFilial->setCurrentIndex(0);
    mmClausulas->clear();
    pgcPrincipal->setCurrentWidget(Ajusta_Registros);
    cbbComandoSQL->clear();
    cbbComandoSQL->addItems(NomesComandosAjuste(db_));
    if (cbbComandoSQL->count() > 0)
        cbbComandoSQL->setCurrentIndex(0);
}

void TfrmAjusteRegistrosEFDPISCOFINS::pageChanged(int)
{
    btnExecutar->setVisible(pgcPrincipal->currentWidget() == Recalculo_ST);
}

int TfrmAjusteRegistrosEFDPISCOFINS::filialAtual() const
{
    return cbbFilial->currentText().section(QLatin1Char('-'), 0, 0).trimmed().toInt();
}

OperadorAjuste TfrmAjusteRegistrosEFDPISCOFINS::operador() const
{
    const db::TRyApplicationContextUserData u = usuario();
    return OperadorAjuste{db::currentCompany(), u.userCode, u.name};
}

void TfrmAjusteRegistrosEFDPISCOFINS::btnPesquisaClick()
{
    comando_ = ComandoAjuste();
    fillResult();
    if (cbbComandoSQL->currentText().isEmpty())
        return;
    try {
        comando_ = ExecutaComandoAjuste(db_, cbbComandoSQL->currentText());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
    }
    fillResult();
}

void TfrmAjusteRegistrosEFDPISCOFINS::mostraLinha(int row, const QVariantList &valores)
{
    for (int c = 0; c < dbgResultPesq->columnCount(); ++c) {
        auto *item = new QTableWidgetItem;
        item->setData(Qt::EditRole, valores.value(c));
        const int tipo = valores.value(c).typeId();
        if (tipo == QMetaType::Double || tipo == QMetaType::Int || tipo == QMetaType::LongLong)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (!comando_.editavel())
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        dbgResultPesq->setItem(row, c, item);
    }
}

void TfrmAjusteRegistrosEFDPISCOFINS::fillResult()
{
    const db::RowSet &rs = comando_.linhas;
    dbgResultPesq->clear();
    dbgResultPesq->setColumnCount(int(rs.columns.size()));
    dbgResultPesq->setHorizontalHeaderLabels(rs.columns);
    dbgResultPesq->setRowCount(int(rs.size()));
    originais_ = rs.rows;
    for (int r = 0; r < rs.size(); ++r)
        mostraLinha(r, rs.rows[r]);
    dbgResultPesq->resizeColumnsToContents();
    if (rs.size() > 0)
        dbgResultPesq->setCurrentCell(0, 0);
    updateNavigator();
}

void TfrmAjusteRegistrosEFDPISCOFINS::updateNavigator()
{
    const bool linha = dbgResultPesq->currentRow() >= 0;
    for (QAction *a : std::as_const(edicao_))
        a->setEnabled(comando_.editavel() &&
                      (linha || a->objectName() == QLatin1String("actInserir")));
}

QVariantList TfrmAjusteRegistrosEFDPISCOFINS::valoresDaLinha(int row) const
{
    QVariantList valores;
    for (int c = 0; c < dbgResultPesq->columnCount(); ++c) {
        const QTableWidgetItem *item = dbgResultPesq->item(row, c);
        const QVariant v = item ? item->data(Qt::EditRole) : QVariant();
        valores << (v.typeId() == QMetaType::QString && v.toString().isEmpty() ? QVariant() : v);
    }
    return valores;
}

void TfrmAjusteRegistrosEFDPISCOFINS::actInserirExecute()
{
    if (!comando_.editavel())
        return;
    const int row = dbgResultPesq->rowCount();
    dbgResultPesq->insertRow(row);
    originais_.append(QVariantList());
    QVariantList vazios;
    for (int c = 0; c < dbgResultPesq->columnCount(); ++c)
        vazios << QString();
    mostraLinha(row, vazios);
    dbgResultPesq->setCurrentCell(row, 0);
}

void TfrmAjusteRegistrosEFDPISCOFINS::actGravarExecute()
{
    const int row = dbgResultPesq->currentRow();
    if (row < 0 || !comando_.editavel())
        return;
    const QVariantList depois = valoresDaLinha(row);
    try {
        GravaLinhaAjuste(db_, operador(), comando_, originais_.value(row), depois);
        originais_[row] = depois;
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
    }
}

void TfrmAjusteRegistrosEFDPISCOFINS::actCancelarExecute()
{
    const int row = dbgResultPesq->currentRow();
    if (row < 0)
        return;
    if (originais_.value(row).isEmpty()) {
        dbgResultPesq->removeRow(row);
        originais_.removeAt(row);
    } else {
        mostraLinha(row, originais_[row]);
    }
    updateNavigator();
}

void TfrmAjusteRegistrosEFDPISCOFINS::actDeletarExecute()
{
    const int row = dbgResultPesq->currentRow();
    if (row < 0 || !comando_.editavel())
        return;
    try {
        if (!originais_.value(row).isEmpty())
            ExcluiLinhaAjuste(db_, operador(), comando_, originais_[row]);
        dbgResultPesq->removeRow(row);
        originais_.removeAt(row);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
    }
    updateNavigator();
}

void TfrmAjusteRegistrosEFDPISCOFINS::btnExecutarClick()
{
    if (!ValidaPeriodo(mskDtIni, mskDtFim, u"S"_s) || pgcPrincipal->currentWidget() != Recalculo_ST)
        return;
    const QDate inicio = lerDataBR(mskDtIni->text()).value_or(QDate());
    const QDate fim = lerDataBR(mskDtFim->text()).value_or(QDate());
    const OperadorAjuste op = operador();
    const int filial = filialAtual();
    const QString clausulas = mmClausulas->toPlainText();
    lblStatus->setText(u"Aguarde, recalculando lançamentos de entrada..."_s);
    jobs::Job job;
    job.titulo = u"Recálculo do ICMS-ST das entradas"_s;
    job.banco = &db_;
    job.conexaoPropria = true;
    job.trabalho = [op, filial, inicio, fim, clausulas](db::Database &db,
                                                        jobs::JobControl &controle) {
        RecalculaST(db, op, filial, inicio, fim, clausulas, controle);
    };
    const jobs::JobOutcome resultado = jobs::runJob(job);
    if (resultado.concluido()) {
        MensagemSistema(u"Lançamentos de entrada recalculados!"_s, u"I"_s);
        lblStatus->setText(u"Recálculo concluído."_s);
        return;
    }
    lblStatus->clear();
    if (resultado.falhou()) {
        MensagemSistema(resultado.mensagem, u"E"_s);
        if (resultado.mensagem.startsWith(MensagemErroClausulas(QString())))
            mmClausulas->setFocus();
    }
}

} // namespace tarvo::taxbooks
