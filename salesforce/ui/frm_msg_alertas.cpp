/*
 * Shows the user's alerts in two tabs, the list and the bin, and moves messages between them or
 * deletes them for good. ListaAlertas does the central work: it reads the messages of one tab into
 * mensagens_, rebuilds the list model that both grids share and makes the first row current.
 * AlertaAtual then loads that message's detail and records it as viewed. Moving or deleting ends
 * in a new listing instead of editing the rows in place. Nothing is listed until the first show
 * event has accepted the version of the alert service.
 */
#include "salesforce/ui/frm_msg_alertas.h"

#include "framework/app/usage_log.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/tarvo_application.h"
#include "salesforce/pacote_xml_grid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// Asked anew at each call and not kept in the window, so every operation uses the user data of
// that moment.
db::TRyApplicationContextUserData usuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

// Shows the information message of a failed step: its prefix and the error's text.
bool tenta(const QString &prefixo, const std::function<void()> &passo)
{
    // True only if the step ran to its end; callers change their own state on that condition.
    // Exceptions of other types are not caught here and reach the caller.
    try {
        passo();
        return true;
    } catch (const Error &e) {
        MensagemSistema(prefixo + e.message(), u"I"_s);
    } catch (const std::exception &e) {
        MensagemSistema(prefixo + QString::fromUtf8(e.what()), u"I"_s);
    }
    return false;
}

// The criticality pictures: red high, amber medium, green low.
QPixmap figuraCriticidade(const QString &criticidade)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    // Only 2 and 1 are tested, so any other value, a blank one included, gets the low green.
    const QColor cor = criticidade == u"2"_s   ? QColor(0xD3, 0x2F, 0x2F)
                       : criticidade == u"1"_s ? QColor(0xF5, 0xA6, 0x23)
                                               : QColor(0x38, 0x8E, 0x3C);
    pintor.setBrush(cor);
    pintor.setPen(cor.darker());
    pintor.drawEllipse(2, 2, 12, 12);
    return p;
}

QTableView *criaGrade(QWidget *pai, const QString &nome)
{
    auto *g = new QTableView(pai);
    g->setObjectName(nome);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

} // namespace

TfrmMsgAlertas::TfrmMsgAlertas(QWidget *parent, db::Database *db)
    : TfrmTempNewForm(parent), db_(db ? *db : db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"frmMsgAlertas"_s);
    setWindowTitle(u":: Sistema de Alertas ::"_s);
    // Both models must exist before the tabs are built, because the grids are attached to them
    // there.
    modeloLista_ = new QStandardItemModel(this);
    modeloDetalhe_ = new QStandardItemModel(this);
    pgcAlertas = new QTabWidget(body());
    pgcAlertas->setObjectName(u"pgcAlertas"_s);
    pgcAlertas->addTab(montaAbaAlertas(), u"Alertas"_s);
    pgcAlertas->addTab(montaAbaLixeira(), u"Lixeira"_s);
    // Connected after the tabs are added, since adding the first one already emits currentChanged.
    // versaoOk_ keeps later tab changes from reading anything while the service version has not
    // been accepted.
    connect(pgcAlertas, &QTabWidget::currentChanged, this, [this] {
        if (versaoOk_)
            ui::guarded([this] { ListaAlertas(visivelDaAba()); });
    });
    auto *principal = new QVBoxLayout(body());
    principal->addWidget(pgcAlertas);
    resize(980, 620);
}

QString TfrmMsgAlertas::Classe()
{
    return u"TfrmMsgAlertas"_s;
}

QString TfrmMsgAlertas::ArquivoExportacao()
{
    return homePath(u"alertas.slk"_s);
}

QWidget *TfrmMsgAlertas::montaAbaAlertas()
{
    // Created without a parent; addTab() gives it to the tab widget, which then owns it.
    auto *aba = new QWidget;
    aba->setObjectName(u"tbsAlertas"_s);
    grdAlertas = criaGrade(aba, u"grdAlertas"_s);
    grdAlertas->setModel(modeloLista_);
    lblSemMensagens = new QLabel(u"Você não possui mensagens - Clique para Configurar"_s, aba);
    lblSemMensagens->setObjectName(u"lblSemMensagens"_s);
    // linkActivated needs an anchor in the text. showEvent puts one there only for users who may
    // configure alerts, so for others the label does not react.
    connect(lblSemMensagens, &QLabel::linkActivated, this,
            [this] { ui::guarded([this] { lblSemMensagensClick(); }); });
    btnEnviarLixeira = new QPushButton(u"Enviar para Lixeira"_s, aba);
    btnEnviarLixeira->setObjectName(u"btnEnviarLixeira"_s);
    btnExportar = new QPushButton(u"Exportar"_s, aba);
    btnExportar->setObjectName(u"btnExportar"_s);
    connect(btnEnviarLixeira, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnEnviarLixeiraClick(); }); });
    connect(btnExportar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnExportarClick(); }); });
    grdDetalhe = criaGrade(aba, u"grdDetalhe"_s);
    grdDetalhe->setModel(modeloDetalhe_);
    auto *faixa = new QHBoxLayout;
    faixa->addWidget(lblSemMensagens);
    faixa->addStretch(1);
    faixa->addWidget(btnEnviarLixeira);
    faixa->addWidget(btnExportar);
    auto *l = new QVBoxLayout(aba);
    l->addWidget(grdAlertas, 1);
    l->addLayout(faixa);
    l->addWidget(grdDetalhe, 1);
    return aba;
}

QWidget *TfrmMsgAlertas::montaAbaLixeira()
{
    auto *aba = new QWidget;
    aba->setObjectName(u"tbsLixeira"_s);
    grdLixeira = criaGrade(aba, u"grdLixeira"_s);
    // The same model as in grdAlertas: it holds the messages of whichever tab was listed last, so
    // each tab change has to list again.
    grdLixeira->setModel(modeloLista_);
    lblLixeiraVazia = new QLabel(u"Você não possui mensagens na lixeira"_s, aba);
    lblLixeiraVazia->setObjectName(u"lblLixeiraVazia"_s);
    btnRestaurar = new QPushButton(u"Restaurar"_s, aba);
    btnRestaurar->setObjectName(u"btnRestaurar"_s);
    btnEsvaziarLixeira = new QPushButton(u"Esvaziar Lixeria"_s, aba);
    btnEsvaziarLixeira->setObjectName(u"btnEsvaziarLixeira"_s);
    connect(btnRestaurar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnRestaurarClick(); }); });
    connect(btnEsvaziarLixeira, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnEsvaziarLixeiraClick(); }); });
    auto *faixa = new QHBoxLayout;
    faixa->addWidget(lblLixeiraVazia);
    faixa->addStretch(1);
    faixa->addWidget(btnRestaurar);
    faixa->addWidget(btnEsvaziarLixeira);
    auto *l = new QVBoxLayout(aba);
    l->addWidget(grdLixeira, 1);
    l->addLayout(faixa);
    return aba;
}

// The preparation runs at the first show only, as aberta_ is set before any of it and is not
// cleared here.
void TfrmMsgAlertas::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (aberta_)
        return;
    aberta_ = true;
    lblSemMensagens->setText(
        podeConfigurar()
            ? u"<a href=\"configurar\">Você não possui mensagens - Clique para Configurar</a>"_s
            : u"Você não possui mensagens - Clique para Configurar"_s);
    versaoOk_ = VerificaVersaoAlertas(db_);
    if (!versaoOk_) {
        // With no list read, neither label may claim that there are no messages.
        lblSemMensagens->setVisible(false);
        lblLixeiraVazia->setVisible(false);
        MensagemSistema(u"Versão do Serviço desatualizada"_s, u"I"_s);
        return;
    }
    ListaAlertas(u"S"_s);
    grdAlertas->setFocus();
}

// S stands for the list and N for the bin. Index 1 is the bin because of the order of the addTab
// calls, so reordering the tabs means changing this test.
QString TfrmMsgAlertas::visivelDaAba() const
{
    return pgcAlertas->currentIndex() == 1 ? u"N"_s : u"S"_s;
}

// Turns the exception of the rights check into a yes or no. Any std::exception counts as no right,
// a failed query included.
bool TfrmMsgAlertas::podeConfigurar() const
{
    try {
        exigeDireitoConfiguracaoAlertas(db_);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// visivel chooses the query and the label, while preencheLista and AlertaAtual go by the open tab,
// so callers must pass the value of that tab. A listing also marks its first message as viewed: of
// three unread alerts, the first turns to normal weight at once and the other two stay bold.
void TfrmMsgAlertas::ListaAlertas(const QString &visivel)
{
    // Read into a local list first, so a failed query leaves mensagens_ and the grid as they were.
    QList<MensagemAlerta> lidas;
    if (!tenta(u"Erro ao pesquisar alertas. Msg Orig.: "_s, [&] {
            lidas = PRC_EXIBIR_ALERTAS(db_, db::currentCompany(), usuario().userCode, visivel);
        }))
        return;
    mensagens_ = lidas;
    atual_ = -1;
    preencheLista();
    if (visivel == u"S"_s)
        lblSemMensagens->setVisible(mensagens_.isEmpty());
    else
        lblLixeiraVazia->setVisible(mensagens_.isEmpty());
    if (mensagens_.isEmpty())
        modeloDetalhe_->clear();
    else
        AlertaAtual(0);
}

void TfrmMsgAlertas::preencheLista()
{
    // clear() removes the header labels together with the rows, so they are set again on each
    // filling.
    modeloLista_->clear();
    modeloLista_->setHorizontalHeaderLabels({QString(), u"Número"_s, u"Mensagem"_s, u"Data"_s});
    const bool lista = visivelDaAba() == u"S"_s;
    for (const MensagemAlerta &m : mensagens_) {
        auto *figura = new QStandardItem;
        figura->setData(figuraCriticidade(m.CRITICIDADE), Qt::DecorationRole);
        QList<QStandardItem *> linha{figura, new QStandardItem(QString::number(m.COD_MSG)),
                                     new QStandardItem(m.MSG),
                                     new QStandardItem(TextoDataDisparo(m.DT_DISPARO))};
        // Unread alerts are bold in the list; the bin has no bold rows.
        for (QStandardItem *c : linha) {
            QFont fonte = c->font();
            fonte.setBold(lista && m.DT_VISUALIZACAO.isNull());
            c->setFont(fonte);
        }
        modeloLista_->appendRow(linha);
    }
    // The column widths are applied again for both grids after the model has been rebuilt.
    for (QTableView *g : {grdAlertas, grdLixeira}) {
        g->setColumnWidth(0, 28);
        g->setColumnWidth(1, 80);
        g->setColumnWidth(2, 600);
        if (g->selectionModel())
            connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                    [this](const QModelIndex &i) {
                        if (i.isValid() && i.row() != atual_)
                            ui::guarded([this, i] { AlertaAtual(i.row()); });
                    },
                    Qt::UniqueConnection);
    }
}

// The columns come from the message's own packet and can differ between alerts. The grid is
// emptied first, so a message without a packet, or one that cannot be read, shows no detail from
// the message before it.
void TfrmMsgAlertas::carregaDetalhe(const MensagemAlerta &m)
{
    modeloDetalhe_->clear();
    if (m.XML_GRID.trimmed().isEmpty())
        return;
    tenta(u"Erro ao carregar detalhes do alerta. Msg Orig.: "_s, [&] {
        const PacoteXmlGrid pacote = LePacoteXmlGrid(m.XML_GRID);
        QStringList titulos;
        for (const CampoPacote &c : pacote.campos)
            titulos.append(c.nome);
        modeloDetalhe_->setHorizontalHeaderLabels(titulos);
        for (const QList<QVariant> &linha : pacote.linhas) {
            QList<QStandardItem *> itens;
            // Cells are placed by position, so the values of a row have to come in the order of
            // pacote.campos.
            for (const QVariant &v : linha)
                itens.append(new QStandardItem(v.toString()));
            modeloDetalhe_->appendRow(itens);
        }
    });
}

// Makes a row current in the grid of the open tab. Messages in the bin are marked as viewed in the
// same way as those in the list, and a row outside mensagens_ is ignored.
void TfrmMsgAlertas::AlertaAtual(int linha)
{
    if (linha < 0 || linha >= mensagens_.size())
        return;
    atual_ = linha;
    QTableView *grade = visivelDaAba() == u"N"_s ? grdLixeira : grdAlertas;
    grade->selectRow(linha);
    // A reference, not a copy: the viewing time set below has to reach the entry in mensagens_.
    MensagemAlerta &m = mensagens_[linha];
    carregaDetalhe(m);
    // The viewing time is the last time the message became current.
    const QDateTime agora = QDateTime::currentDateTime();
    // The time in memory changes only after the database has accepted it.
    if (tenta(u"Erro ao alterar alertas. Msg Orig.: "_s,
              [&] { MarcaAlertaVisualizado(db_, m.COD_MSG, agora); }))
        m.DT_VISUALIZACAO = agora;
    // The weight is changed on the existing items, because a new listing would make the first row
    // current again.
    for (int c = 0; c < modeloLista_->columnCount(); ++c)
        if (QStandardItem *item = modeloLista_->item(linha, c)) {
            QFont fonte = item->font();
            fonte.setBold(false);
            item->setFont(fonte);
        }
    // The hook can be unset, hence the test. It runs after the marking, so a notice that counts
    // unread alerts sees the new state.
    if (AtualizaAvisoAlertas)
        AtualizaAvisoAlertas();
}

// visivel is the destination, the opposite of the tab being shown: N sends a message to the bin, S
// brings it back. The message therefore leaves the list read again afterwards, whose first row
// becomes current. With no current row nothing happens.
void TfrmMsgAlertas::moveAtual(const QString &visivel)
{
    if (atual_ < 0 || atual_ >= mensagens_.size())
        return;
    const int codigo = mensagens_[atual_].COD_MSG;
    if (tenta(u"Erro ao alterar alertas. Msg Orig.: "_s,
              [&] { AlteraVisibilidadeAlerta(db_, codigo, visivel); }))
        ListaAlertas(visivelDaAba());
}

void TfrmMsgAlertas::btnEnviarLixeiraClick()
{
    moveAtual(u"N"_s);
}

void TfrmMsgAlertas::btnRestaurarClick()
{
    moveAtual(u"S"_s);
}

void TfrmMsgAlertas::btnEsvaziarLixeiraClick()
{
    if (!ConfirmacaoSistema(
            u"Deseja esvaziar a lixeira? (Todos os alertas serão excluidos permanentemente) "_s,
            u"N"_s))
        return;
    if (mensagens_.isEmpty())
        return;
    // Only the messages of the last listing are handed over, so one that entered the bin since
    // then is not among these codes.
    QList<int> codigos;
    for (const MensagemAlerta &m : mensagens_)
        codigos.append(m.COD_MSG);
    if (tenta(u"Erro ao exlcuir alertas. Msg Orig.: "_s,
              [&] { EsvaziaLixeiraAlertas(db_, usuario().userCode, codigos); }))
        ListaAlertas(u"N"_s);
}

// Exports the detail grid of the current alert, not the list of alerts. The path is the same on
// each call, and the file is opened as soon as it has been written.
void TfrmMsgAlertas::btnExportarClick()
{
    const QString arquivo = ArquivoExportacao();
    ui::exportGrid(*grdDetalhe, ui::GridExportType::Sylk, arquivo);
    ui::openExportedFile(arquivo);
}

void TfrmMsgAlertas::lblSemMensagensClick()
{
    // Checked again at the click, because the link was decided at the first show and the right may
    // have changed since.
    if (!podeConfigurar())
        return;
    app::GravaAuditoriaRotina(db_, usuario().name, u"Sistema de Alertas"_s);
    // Static, so all windows of this class share one assistant, and a second click shows the one
    // that is already there. QPointer becomes null when that window is destroyed, and the next
    // click then creates another.
    static QPointer<QWidget> assistente;
    if (!assistente)
        assistente = CriaFormPorNome(u"TfrmRyAlertas"_s);
    if (!assistente)
        return;
    assistente->move(20, 0);
    assistente->show();
}

} // namespace tarvo::salesforce
