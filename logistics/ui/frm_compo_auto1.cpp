#include "logistics/ui/frm_compo_auto1.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/regras/lotes_entrega.h"
#include "logistics/ui/frm_pesq_cad_lot_ped2.h"
#include "sales/ui/etiquetas_volume.h"
#include "sales/ui/frm_pesq_cad_lot_ped.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

const QString semLote = u"Não existe nenhum lote selecionado para efetuar manipulação do pedido."_s;

AutorMovimentoLote autor()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return {u"COMPOSIÇÃO AUTOMÁTICA I"_s, user.name};
}

struct ColunaGrade {
    const char *campo;
    const char *titulo;
    enum { Texto, Data, Numero, Peso } tipo;
};

const QList<ColunaGrade> colunasAbertos = {
    {"COD_PED", "Pedido", ColunaGrade::Numero},
    {"DATA", "Data", ColunaGrade::Data},
    {"NOME_FANTASIA", "Cliente", ColunaGrade::Texto},
    {"DT_ENTREGA", "Entrega", ColunaGrade::Data},
    {"BAIRRO", "Bairro", ColunaGrade::Texto},
    {"PESO_BRUTO", "Peso Bruto", ColunaGrade::Peso},
    {"CEP", "CEP", ColunaGrade::Texto},
    {"CIDADE", "Cidade", ColunaGrade::Texto},
    {"NOME_VENDEDOR", "Vendedor", ColunaGrade::Texto},
    {"ITNDES", "Itinerário", ColunaGrade::Texto},
    {"COD_CLI", "Cód.Cli.", ColunaGrade::Numero},
    {"COD_DIV", "Filial", ColunaGrade::Numero},
    {"APELIDO", "Tipo de Movimento", ColunaGrade::Texto},
};

const QList<ColunaGrade> colunasLote = {
    {"SEQ_ENTREGA", "Seq.", ColunaGrade::Numero},
    {"COD_PED", "Pedido", ColunaGrade::Numero},
    {"DATA", "Data", ColunaGrade::Data},
    {"NOME_FANTASIA", "Cliente", ColunaGrade::Texto},
    {"DT_ENTREGA", "Entrega", ColunaGrade::Data},
    {"BAIRRO", "Bairro", ColunaGrade::Texto},
    {"PESO_BRUTO", "Peso Bruto", ColunaGrade::Peso},
    {"CEP", "CEP", ColunaGrade::Texto},
    {"CIDADE", "Cidade", ColunaGrade::Texto},
    {"NOME_VENDEDOR", "Vendedor", ColunaGrade::Texto},
    {"SIT_ATUAL", "Situação", ColunaGrade::Texto},
    {"COD_CLI", "Cód.Cli.", ColunaGrade::Numero},
    {"COD_DIV", "Filial", ColunaGrade::Numero},
    {"APELIDO", "Tipo de Movimento", ColunaGrade::Texto},
};

QTableWidget *novaGrade(QWidget *pai, const QString &nome, const QList<ColunaGrade> &colunas)
{
    auto *g = new QTableWidget(0, int(colunas.size()), pai);
    g->setObjectName(nome);
    QStringList titulos;
    for (const ColunaGrade &c : colunas)
        titulos << QString::fromUtf8(c.titulo);
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::applyGridDefaults(g);
    g->verticalHeader()->setVisible(false);
    return g;
}

// Fills a read-only grid; rows whose SIT_ATUAL is "FINALIZADO" in red.
void preencheGrade(QTableWidget *grade, const db::RowSet &rows, const QList<ColunaGrade> &colunas)
{
    grade->setRowCount(0);
    grade->setRowCount(int(rows.size()));
    const bool temSituacao = rows.columnIndex(u"SIT_ATUAL"_s) >= 0;
    for (int r = 0; r < rows.size(); ++r) {
        const bool finalizado =
            temSituacao && rows.value(r, u"SIT_ATUAL"_s).toString() == u"FINALIZADO"_s;
        for (int c = 0; c < colunas.size(); ++c) {
            const QVariant v = rows.value(r, QString::fromLatin1(colunas[c].campo));
            QString texto = v.toString().trimmed();
            if (colunas[c].tipo == ColunaGrade::Data)
                texto = v.isNull() ? QString() : db::toDate(v).toString(u"dd/MM/yyyy"_s);
            else if (colunas[c].tipo == ColunaGrade::Peso)
                texto = formatFloat(u"#,0.000"_s, v.toDouble());
            auto *item = new QTableWidgetItem(texto);
            const bool direita =
                colunas[c].tipo == ColunaGrade::Numero || colunas[c].tipo == ColunaGrade::Peso;
            item->setTextAlignment((direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            if (finalizado)
                item->setForeground(Qt::red);
            grade->setItem(r, c, item);
        }
    }
}

void vaiParaUltima(QTableWidget *grade)
{
    if (grade->rowCount() > 0)
        grade->selectRow(grade->rowCount() - 1);
}

} // namespace

TfrmCompoAuto1::TfrmCompoAuto1(QWidget *parent)
    : TfrmCompoAuto1(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmCompoAuto1::TfrmCompoAuto1(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"frmCompoAuto1"_s);
    setWindowTitle(u":: Composição Automática I ::"_s);
    auto *layout = new QVBoxLayout(this);
    montaFiltros(this, layout);
    dbgPedAberto = novaGrade(this, u"dbgPedAberto"_s, colunasAbertos);
    dbgPedAberto->installEventFilter(this);
    layout->addWidget(dbgPedAberto, 1);

    auto *lotes = new QHBoxLayout;
    lotes->addWidget(montaPainel(0), 1);
    auto *transfere = new QVBoxLayout;
    const auto botao = [this](const QString &texto, const QString &nome, const QString &dica) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(nome);
        b->setToolTip(dica);
        b->setMaximumWidth(40);
        return b;
    };
    sbtInclui = botao(u">"_s, u"sbtInclui"_s, u"Incluir pedido no segundo lote"_s);
    sbtIncluiTodos =
        botao(u">>"_s, u"sbtIncluiTodos"_s, u"Incluir todos os pedidos no segundo lote"_s);
    sbtExclui = botao(u"<"_s, u"sbtExclui"_s, u"Incluir pedido no primeiro lote"_s);
    SbtExcluiTodos =
        botao(u"<<"_s, u"SbtExcluiTodos"_s, u"Incluir todos os pedidos no primeiro lote"_s);
    transfere->addStretch(1);
    for (QPushButton *b : {sbtInclui, sbtIncluiTodos, sbtExclui, SbtExcluiTodos})
        transfere->addWidget(b);
    transfere->addStretch(1);
    painelLote2 = new QWidget(this);
    auto *lado2 = new QHBoxLayout(painelLote2);
    lado2->setContentsMargins(0, 0, 0, 0);
    lado2->addLayout(transfere);
    lado2->addWidget(montaPainel(1), 1);
    lotes->addWidget(painelLote2, 1);
    painelLote2->hide();
    layout->addLayout(lotes, 1);

    auto *rodape = new QHBoxLayout;
    btnExpandir = new QPushButton(u"Expandir Tela"_s, this);
    btnExpandir->setObjectName(u"btnExpandir"_s);
    btnExpandir->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return));
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    rodape->addStretch(1);
    rodape->addWidget(btnExpandir);
    rodape->addWidget(btnFechar);
    layout->addLayout(rodape);

    const auto liga = [this](QPushButton *b, std::function<void()> f) {
        connect(b, &QPushButton::clicked, this, [f] { ui::guarded(f); });
    };
    liga(btnPesquisar, [this] { actPesquisarExecute(); });
    for (int i = 0; i < 2; ++i) {
        PainelLoteCompoAuto &p = paineis[i];
        liga(p.btnPesq, [this, i] { btnPesqClick(i); });
        liga(p.btnPedBaixo, [this, i] { btnPedBaixoClick(i); });
        liga(p.btnPedCima, [this, i] { btnPedCimaClick(i); });
        liga(p.btnTodosBaixo, [this, i] { btnTodosBaixoClick(i); });
        liga(p.btnTodosCima, [this, i] { btnTodosCimaClick(i); });
        liga(p.btnSeqCima, [this, i] { btnSeqClick(i, -1); });
        liga(p.btnSeqBaixo, [this, i] { btnSeqClick(i, +1); });
        liga(p.btnSalvar, [this, i] { btnSalvarClick(i); });
        liga(p.btnLote, [this, i] { btnLoteClick(i); });
        liga(p.btnEtiquetas, [this, i] { btnImpEtiVolumeClick(i); });
    }
    liga(sbtInclui, [this] { moveEntreLotes(0, false); });
    liga(sbtIncluiTodos, [this] { moveEntreLotes(0, true); });
    liga(sbtExclui, [this] { moveEntreLotes(1, false); });
    liga(SbtExcluiTodos, [this] { moveEntreLotes(1, true); });
    liga(btnExpandir, [this] { actExpandirExecute(); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(cxedtPed, &QLineEdit::returnPressed, this,
            [this] { ui::guarded([this] { cxedtPedEnter(); }); });

    escolheLote[0] = [this] {
        sales::TfrmPesqCadLotPed pesquisa(db_, this);
        pesquisa.exec();
        return pesquisa.CodLote();
    };
    escolheLote[1] = [this] {
        TfrmPesqCadLotPed2 pesquisa(db_, this);
        pesquisa.exec();
        return pesquisa.CodLote();
    };
    resize(759, 660);
}

TfrmCompoAuto1::~TfrmCompoAuto1() = default;

void TfrmCompoAuto1::montaFiltros(QWidget *pai, QVBoxLayout *layout)
{
    const QVariant empresa = db::currentCompany();
    auto *grp = new QGroupBox(u"Pedido em Aberto"_s, pai);
    grp->setObjectName(u"grpPedAberto"_s);
    auto *g = new QGridLayout(grp);
    ckbFinalizados = new QCheckBox(u"Ped.Finalizados(Faturados)"_s, grp);
    ckbFinalizados->setObjectName(u"ckbFinalizados"_s);
    const auto combo = [grp](const QString &nome) {
        auto *c = new QComboBox(grp);
        c->setObjectName(nome);
        c->addItem(QString());
        return c;
    };
    cboxVend = combo(u"cboxVend"_s);
    cboxItinerario = combo(u"cboxItinerario"_s);
    dblckCidade = combo(u"dblckCidade"_s);
    // The lookups of the current company only.
    const struct {
        QComboBox *combo;
        QString sql;
    } listas[] = {
        {cboxVend, u"SELECT COD_VEND, NOME FROM VD_VENDEDOR WHERE COD_EMP = ? ORDER BY NOME"_s},
        {cboxItinerario,
         u"SELECT ITNCOD, ITNDES FROM LG_ITINERARIO WHERE COD_EMP = ? ORDER BY ITNDES"_s},
        {dblckCidade,
         u"SELECT COD_CID, DESCRICAO FROM TCIDADES WHERE COD_EMP = ? ORDER BY DESCRICAO"_s},
    };
    for (const auto &l : listas) {
        QSqlQuery q = db_.exec(l.sql, {empresa});
        while (q.next())
            l.combo->addItem(q.value(1).toString().trimmed(), q.value(0));
        l.combo->installEventFilter(this);
    }
    rbDataEmissao = new QRadioButton(u"Data Emissão"_s, grp);
    rbDataEmissao->setObjectName(u"rbDataEmissao"_s);
    rbDataEmissao->setChecked(true);
    rbDataEntrega = new QRadioButton(u"Data Entrega"_s, grp);
    rbDataEntrega->setObjectName(u"rbDataEntrega"_s);
    const QDate hoje = db_.serverDateTime().date();
    dtpInicio = new QDateEdit(hoje, grp);
    dtpInicio->setObjectName(u"dtpInicio"_s);
    dtpFim = new QDateEdit(hoje, grp);
    dtpFim->setObjectName(u"dtpFim"_s);
    for (QDateEdit *d : {dtpInicio, dtpFim}) {
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
    }
    btnPesquisar = new QPushButton(u"Pesquisar"_s, grp);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    btnPesquisar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    lblInserirPedido = new QLabel(u"Inserir Pedido no"_s, grp);
    cxedtPed = new QLineEdit(grp);
    cxedtPed->setObjectName(u"cxedtPed"_s);
    cxedtPed->setToolTip(u"Teclando ENTER: Insere no primeiro lote posicionado"_s);
    cxedtPed->setMaximumWidth(90);
    g->addWidget(new QLabel(u"Vendedor"_s, grp), 0, 0);
    g->addWidget(cboxVend, 0, 1);
    g->addWidget(new QLabel(u"Itinerário"_s, grp), 0, 2);
    g->addWidget(cboxItinerario, 0, 3);
    g->addWidget(new QLabel(u"Cidade"_s, grp), 0, 4);
    g->addWidget(dblckCidade, 0, 5);
    g->addWidget(ckbFinalizados, 1, 0, 1, 2);
    g->addWidget(rbDataEmissao, 1, 2);
    g->addWidget(rbDataEntrega, 1, 3);
    auto *datas = new QHBoxLayout;
    datas->addWidget(dtpInicio);
    datas->addWidget(new QLabel(u"a"_s, grp));
    datas->addWidget(dtpFim);
    g->addLayout(datas, 1, 4, 1, 2);
    auto *acoes = new QHBoxLayout;
    acoes->addWidget(lblInserirPedido);
    acoes->addWidget(cxedtPed);
    acoes->addWidget(paineis[0].btnLote = new QPushButton(grp));
    acoes->addWidget(paineis[1].btnLote = new QPushButton(grp));
    acoes->addStretch(1);
    acoes->addWidget(btnPesquisar);
    g->addLayout(acoes, 2, 0, 1, 6);
    for (int i = 0; i < 2; ++i) {
        paineis[i].btnLote->setObjectName(u"btnLote%1"_s.arg(i + 1));
        paineis[i].btnLote->hide();
    }
    lblInserirPedido->hide();
    cxedtPed->hide();
    layout->addWidget(grp);
}

QWidget *TfrmCompoAuto1::montaPainel(int painel)
{
    PainelLoteCompoAuto &p = paineis[painel];
    const QString n = QString::number(painel + 1);
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    p.grpLote = new QGroupBox(u"Lote Digitação"_s, w);
    p.grpLote->setObjectName(u"grpLote"_s + n);
    auto *h = new QGridLayout(p.grpLote);
    p.edtItinerario = new QLineEdit(p.grpLote);
    p.edtItinerario->setReadOnly(true);
    p.dblckVeiculo = new QComboBox(p.grpLote);
    p.dblckVeiculo->setObjectName(u"dblckVeiculo"_s + n);
    p.btnPesq = new QPushButton(u"Lote"_s, p.grpLote);
    p.btnPesq->setObjectName(u"btnPesq"_s + n);
    p.btnSalvar = new QPushButton(u"Salvar"_s, p.grpLote);
    p.btnSalvar->setObjectName(u"btnSalvar"_s + n);
    h->addWidget(p.edtItinerario, 0, 0);
    h->addWidget(p.btnPesq, 0, 1);
    h->addWidget(p.dblckVeiculo, 1, 0);
    h->addWidget(p.btnSalvar, 1, 1);
    h->setColumnStretch(0, 1);
    v->addWidget(p.grpLote);

    // Two panels and the transfer buttons share a clerk's screen: the buttons stack in pairs.
    auto *botoes = new QHBoxLayout;
    auto *grpPed = new QGroupBox(u"Ped. Entrega"_s, w);
    auto *gp = new QGridLayout(grpPed);
    auto *grpSeq = new QGroupBox(u"Ajustar Seq."_s, w);
    auto *gs = new QGridLayout(grpSeq);
    const auto novo = [&](QGroupBox *grp, QGridLayout *lay, int linha, int col,
                          const QString &texto, const QString &nome) {
        auto *b = new QPushButton(texto, grp);
        b->setObjectName(nome + n);
        lay->addWidget(b, linha, col);
        return b;
    };
    p.btnPedBaixo = novo(grpPed, gp, 0, 0, u"Incluir"_s, u"btnPedBaixo"_s);
    p.btnPedCima = novo(grpPed, gp, 0, 1, u"Retirar"_s, u"btnPedCima"_s);
    p.btnTodosBaixo = novo(grpPed, gp, 1, 0, u"Todos"_s, u"btnTodosBaixo"_s);
    p.btnTodosCima = novo(grpPed, gp, 1, 1, u"Nenhum"_s, u"btnTodosCima"_s);
    p.btnSeqCima = novo(grpSeq, gs, 0, 0, u"Acima"_s, u"btnSeqCima"_s);
    p.btnSeqBaixo = novo(grpSeq, gs, 1, 0, u"Abaixo"_s, u"btnSeqBaixo"_s);
    botoes->addWidget(grpPed);
    botoes->addWidget(grpSeq);
    botoes->addStretch(1);
    v->addLayout(botoes);
    for (QPushButton *b : {p.btnPedBaixo, p.btnPedCima, p.btnTodosBaixo, p.btnTodosCima})
        b->setEnabled(false);

    p.grade = novaGrade(w, u"wwdbgPedEntrega"_s + n, colunasLote);
    v->addWidget(p.grade, 1);
    auto *totais = new QGridLayout;
    p.lblEntregas = new QLabel(u"0"_s, w);
    p.lblTituloTotal = new QLabel(u"Peso Bruto Total:"_s, w);
    p.lblTotal = new QLabel(w);
    p.lblCapacidade = new QLabel(u"Capacidade do Veículo"_s, w);
    p.pbCapacidade = new QProgressBar(w);
    p.pbCapacidade->setTextVisible(false);
    p.pbCapacidade->setMaximumHeight(14);
    p.lblValor = new QLabel(u"0,00"_s, w);
    p.btnEtiquetas = new QPushButton(u"Etiquetas"_s, w);
    p.btnEtiquetas->setObjectName(u"btnImpEtiVolume"_s + n);
    totais->addWidget(new QLabel(u"Qtd. Entregas:"_s, w), 0, 0);
    totais->addWidget(p.lblEntregas, 0, 1);
    totais->addWidget(new QLabel(u"Vr. Tot. (R$)"_s, w), 0, 2);
    totais->addWidget(p.lblValor, 0, 3);
    totais->addWidget(p.lblTituloTotal, 1, 0);
    totais->addWidget(p.lblTotal, 1, 1);
    totais->addWidget(p.btnEtiquetas, 1, 3);
    totais->addWidget(p.lblCapacidade, 2, 0, 1, 2);
    totais->addWidget(p.pbCapacidade, 2, 2, 1, 2);
    totais->setColumnStretch(1, 1);
    v->addLayout(totais);
    return w;
}

bool TfrmCompoAuto1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (watched == dbgPedAberto && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            ui::guarded([this] { btnPedBaixoClick(0); });
            return true;
        }
        if ((watched == cboxVend || watched == dblckCidade) && tecla == Qt::Key_Delete) {
            static_cast<QComboBox *>(watched)->setCurrentIndex(0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmCompoAuto1::pesquisaPedidos(bool avisaVazio)
{
    FiltroPedidosLote filtro;
    filtro.finalizados = ckbFinalizados->isChecked();
    if (cboxVend->currentIndex() > 0)
        filtro.codVend = cboxVend->currentData();
    if (cboxItinerario->currentIndex() > 0)
        filtro.itnCod = cboxItinerario->currentData();
    if (dblckCidade->currentIndex() > 0)
        filtro.cidade = dblckCidade->currentData();
    filtro.data = rbDataEntrega->isChecked() ? DataFiltroLote::Entrega : DataFiltroLote::Emissao;
    filtro.de = dtpInicio->date();
    filtro.ate = dtpFim->date();
    try {
        abertos_ = ConsultaPedidosParaLote(db_, filtro);
    } catch (const std::exception &e) {
        abertos_ = {};
        preencheGrade(dbgPedAberto, abertos_, colunasAbertos);
        MensagemSistema(
            u"ERRO ao pesquisar pedidos!\nMsg.Original: "_s + QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    pesquisou_ = true;
    preencheGrade(dbgPedAberto, abertos_, colunasAbertos);
    if (abertos_.isEmpty() && avisaVazio)
        MensagemSistema(u"Não existem pedidos nas condições especificadas !"_s, u"I"_s);
}

void TfrmCompoAuto1::actPesquisarExecute()
{
    if (dtpFim->date() < dtpInicio->date()) {
        MensagemSistema(u"Data inicial não pode ser maior que a data final!"_s, u"I"_s);
        dtpInicio->setFocus();
        return;
    }
    pesquisaPedidos(true);
    if (!abertos_.isEmpty())
        dbgPedAberto->selectRow(0);
}

bool TfrmCompoAuto1::listaAberta(int painel) const
{
    return paineis[painel].codLote > 0;
}

void TfrmCompoAuto1::atualizaPainel(int painel)
{
    PainelLoteCompoAuto &p = paineis[painel];
    QSqlQuery cabecalho =
        db_.exec(u"SELECT L.COD_LOTE, L.COD_VEI, L.ULT_SEQ, L.DATA, I.ITNDES, V.MODELO, V.CAPAC_KG,"
                 " V.CAPAC_CUBADO FROM VD_LOTE_CADPED L"
                 " LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = L.COD_EMP AND I.ITNCOD = L.ITN_COD"
                 " LEFT JOIN LG_VEICULO V ON V.COD_EMP = L.COD_EMP AND V.COD_VEI = L.COD_VEI"
                 " WHERE L.COD_EMP = ? AND L.COD_LOTE = ? AND L.SITUACAO = '0'"_s,
                 {db::currentCompany(), p.codLote});
    p.cabecalho = db::RowSet::fromQuery(cabecalho);
    p.carregado = !p.cabecalho.isEmpty();
    p.lista = p.carregado ? ConsultaPedidosDoLote(db_, p.codLote) : db::RowSet{};
    preencheGrade(p.grade, p.lista, colunasLote);
    p.edtItinerario->setText(p.cabecalho.value(0, u"ITNDES"_s).toString().trimmed());
    const int veiculo = p.dblckVeiculo->findData(p.cabecalho.value(0, u"COD_VEI"_s).toInt());
    p.dblckVeiculo->setCurrentIndex(veiculo);
    p.lblEntregas->setText(
        QString::number(p.carregado ? QuantidadeEntregasLote(db_, p.codLote) : 0));
    const TotaisLote totais = p.carregado ? ConsultaTotaisLote(db_, p.codLote) : TotaisLote{};
    const QVariant capacKg = p.cabecalho.value(0, u"CAPAC_KG"_s);
    const QVariant capacCubado = p.cabecalho.value(0, u"CAPAC_CUBADO"_s);
    const MedidaCapacidadeLote m =
        MedeCapacidadeLote(capacKg, capacCubado, totais.pesoBruto, totais.pesoCubado);
    const bool cubado = capacCubado.toDouble() > 0;
    p.lblCapacidade->setText(
        u"Capacidade do Veículo("_s +
        formatFloat(u"#,##0.000"_s, cubado ? capacCubado.toDouble() : capacKg.toDouble()) +
        (cubado ? u")Kg Cubado"_s : u")Kg Bruto"_s));
    p.lblTituloTotal->setText(cubado ? u"Peso Cubado Tot:"_s : u"Peso Bruto Total:"_s);
    p.lblTotal->setText(m.texto);
    p.lblTotal->setStyleSheet(m.excedida ? u"color: red"_s : QString());
    p.pbCapacidade->setMaximum(qMax(m.maximo, 1));
    p.pbCapacidade->setValue(qMin(m.posicao, qMax(m.maximo, 1)));
    p.lblValor->setText(formatFloat(u"#,##0.00"_s, totais.valor > 0 ? totais.valor : 0.0));
}

void TfrmCompoAuto1::btnPesqClick(int painel)
{
    PainelLoteCompoAuto &p = paineis[painel];
    const int escolhido = escolheLote[painel] ? escolheLote[painel]() : 0;
    if (escolhido > 0) {
        // The panel's vehicle list: the current company's vehicles.
        QSqlQuery veiculos = db_.exec(u"SELECT COD_VEI, MODELO, PLACA FROM LG_VEICULO WHERE"
                                      " COD_EMP = ? ORDER BY MODELO"_s,
                                      {db::currentCompany()});
        veiculos_ = db::RowSet::fromQuery(veiculos);
        p.dblckVeiculo->clear();
        for (int r = 0; r < veiculos_.size(); ++r)
            p.dblckVeiculo->addItem(veiculos_.value(r, u"MODELO"_s).toString().trimmed(),
                                    veiculos_.value(r, u"COD_VEI"_s).toInt());
        const QString recusa = RecusaLoteRepetido(escolhido, paineis[1 - painel].codLote);
        if (!recusa.isEmpty()) {
            MensagemSistema(recusa, u"E"_s);
            p.codLote = p.aceito;
        } else {
            p.codLote = escolhido;
            p.grpLote->setTitle(u"Lote Digitação: "_s + QString::number(escolhido));
            atualizaPainel(painel);
            p.aceito = escolhido;
        }
        p.btnLote->setText(u"Lote:"_s + QString::number(p.codLote));
        p.btnLote->setVisible(p.codLote >= 1);
    }
    for (QPushButton *b : {p.btnPedBaixo, p.btnPedCima, p.btnTodosBaixo, p.btnTodosCima})
        b->setEnabled(true);
    if (painel == 0) {
        lblInserirPedido->show();
        cxedtPed->show();
    }
}

void TfrmCompoAuto1::adicionaPedido(int painel, int linhaAberta)
{
    PainelLoteCompoAuto &p = paineis[painel];
    AdicionaPedidoLote(db_, p.codLote, abertos_.value(linhaAberta, u"COD_PED"_s).toInt(), autor());
    atualizaPainel(painel);
    pesquisaPedidos(false);
    vaiParaUltima(p.grade);
    if (linhaAberta < dbgPedAberto->rowCount())
        dbgPedAberto->selectRow(linhaAberta);
    else
        vaiParaUltima(dbgPedAberto);
}

void TfrmCompoAuto1::btnPedBaixoClick(int painel)
{
    if (!pesquisou_) {
        MensagemSistema(u"Não existe nenhum pedido disponível para efetuar manipulação."_s, u"E"_s);
        return;
    }
    if (!listaAberta(painel)) {
        MensagemSistema(semLote, u"E"_s);
        return;
    }
    if (abertos_.isEmpty())
        return;
    adicionaPedido(painel, qMax(dbgPedAberto->currentRow(), 0));
}

void TfrmCompoAuto1::btnTodosBaixoClick(int painel)
{
    if (!pesquisou_) {
        MensagemSistema(u"Não existe nenhum pedido disponível para efetuar manipulação."_s, u"E"_s);
        return;
    }
    if (!listaAberta(painel)) {
        MensagemSistema(semLote, u"E"_s);
        return;
    }
    // From the first open order while any is listed; a refused order ends the run.
    while (!abertos_.isEmpty())
        adicionaPedido(painel, 0);
}

void TfrmCompoAuto1::btnPedCimaClick(int painel)
{
    PainelLoteCompoAuto &p = paineis[painel];
    if (!listaAberta(painel)) {
        MensagemSistema(semLote, u"E"_s);
        return;
    }
    const int linha = p.grade->currentRow();
    if (p.lista.isEmpty() || linha < 0)
        return;
    if (p.lista.value(linha, u"SIT_ATUAL"_s).toString() == u"CANCELADO"_s)
        return;
    RemovePedidoLote(db_, p.codLote, p.lista.value(linha, u"COD_PED"_s).toInt(), autor());
    atualizaPainel(painel);
    pesquisaPedidos(false);
    vaiParaUltima(p.grade);
}

void TfrmCompoAuto1::btnTodosCimaClick(int painel)
{
    PainelLoteCompoAuto &p = paineis[painel];
    if (!listaAberta(painel)) {
        MensagemSistema(semLote, u"E"_s);
        return;
    }
    for (int r = 0; r < p.lista.size(); ++r)
        if (p.lista.value(r, u"SIT_ATUAL"_s).toString() != u"CANCELADO"_s)
            RemovePedidoLote(db_, p.codLote, p.lista.value(r, u"COD_PED"_s).toInt(), autor());
    atualizaPainel(painel);
    pesquisaPedidos(false);
    vaiParaUltima(p.grade);
}

void TfrmCompoAuto1::btnSeqClick(int painel, int passo)
{
    PainelLoteCompoAuto &p = paineis[painel];
    const int linha = p.grade->currentRow();
    if (!listaAberta(painel) || p.lista.isEmpty() || linha < 0)
        return;
    const int codPed = p.lista.value(linha, u"COD_PED"_s).toInt();
    const bool moveu = MovePedidoNoLote(db_, p.codLote, codPed, passo);
    atualizaPainel(painel);
    p.grade->selectRow(moveu ? linha + passo : linha);
}

void TfrmCompoAuto1::moveEntreLotes(int origem, bool todos)
{
    PainelLoteCompoAuto &de = paineis[origem];
    PainelLoteCompoAuto &para = paineis[1 - origem];
    if (!listaAberta(0) || !listaAberta(1)) {
        MensagemSistema(semLote, u"E"_s);
        return;
    }
    if (de.lista.isEmpty())
        return;
    QList<int> pedidos;
    if (todos) {
        for (int r = 0; r < de.lista.size(); ++r)
            pedidos << de.lista.value(r, u"COD_PED"_s).toInt();
    } else {
        pedidos << de.lista.value(qMax(de.grade->currentRow(), 0), u"COD_PED"_s).toInt();
    }
    MovePedidosEntreLotes(db_, de.codLote, para.codLote, pedidos, autor());
    for (int i = 0; i < 2; ++i) {
        atualizaPainel(i);
        vaiParaUltima(paineis[i].grade);
    }
}

void TfrmCompoAuto1::btnSalvarClick(int painel)
{
    PainelLoteCompoAuto &p = paineis[painel];
    if (!p.carregado || p.dblckVeiculo->currentIndex() < 0)
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente alterar o veículo do lote "_s +
                                QString::number(p.codLote) + u"?"_s,
                            u"N"_s))
        return;
    AlteraVeiculoLote(db_, p.codLote, p.dblckVeiculo->currentData().toInt());
    atualizaPainel(painel);
}

void TfrmCompoAuto1::cxedtPedEnter()
{
    if (cxedtPed->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o número do pedido!"_s, u"I"_s);
        cxedtPed->setFocus();
        return;
    }
    if (abertos_.isEmpty()) {
        MensagemSistema(u"Posicione o itinerário!"_s, u"I"_s);
        paineis[0].edtItinerario->setFocus();
        return;
    }
    btnLoteClick(0);
}

void TfrmCompoAuto1::btnLoteClick(int painel)
{
    const int codPed = cxedtPed->text().trimmed().toInt();
    if (codPed <= 0)
        return;
    int linha = -1;
    for (int r = 0; r < abertos_.size() && linha < 0; ++r)
        if (abertos_.value(r, u"COD_PED"_s).toInt() == codPed)
            linha = r;
    cxedtPed->clear();
    cxedtPed->setFocus();
    if (linha < 0) {
        MensagemSistema(u"Pedido informado não encontrado no grid abaixo."_s, u"I"_s);
        return;
    }
    if (!listaAberta(painel)) {
        MensagemSistema(semLote, u"E"_s);
        return;
    }
    adicionaPedido(painel, linha);
}

void TfrmCompoAuto1::btnImpEtiVolumeClick(int painel)
{
    PainelLoteCompoAuto &p = paineis[painel];
    if (!p.carregado || p.lista.isEmpty())
        return;
    // The batch's orders in delivery order, cancelled ones too, as the panel lists them.
    db::Dataset pedidos(db_);
    pedidos.setSql(u"SELECT COD_PED FROM PV_PEDIDO WHERE COD_EMP = :COD_EMP AND COD_LOTE ="
                   " :COD_LOTE ORDER BY SEQ_ENTREGA, COD_PED"_s);
    pedidos.ParamByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    pedidos.ParamByName(u"COD_LOTE"_s).SetValue(p.codLote);
    pedidos.Open();
    sales::ImprimeEtiquetasVolumePedido(
        db_, pedidos, saidaEtiquetas ? saidaEtiquetas : sales::SaidaEtiquetasVolumeUsuario(db_));
}

void TfrmCompoAuto1::actExpandirExecute()
{
    const bool expande = btnExpandir->text() == u"Expandir Tela"_s;
    painelLote2->setVisible(expande);
    layout()->activate(); // the narrower minimum before the resize
    resize(expande ? 1108 : 767, height());
    btnExpandir->setText(expande ? u"Retrair Tela"_s : u"Expandir Tela"_s);
}

} // namespace tarvo::logistics
