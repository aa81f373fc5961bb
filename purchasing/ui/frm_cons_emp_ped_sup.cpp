#include "purchasing/ui/frm_cons_emp_ped_sup.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/usage_log.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/window_opener.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

QTableWidget *grade(QWidget *pai, const char *nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

void celula(QTableWidget *g, int linha, int coluna, const QString &texto, bool numero = false)
{
    auto *item = new QTableWidgetItem(texto);
    if (numero)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setItem(linha, coluna, item);
}

int codigoAntesDoHifen(const QComboBox *c)
{
    return c->currentText().section(QLatin1Char('-'), 0, 0).trimmed().toInt();
}

db::TRyApplicationContextUserData usuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

} // namespace

TfrmConsEmpPedSup::TfrmConsEmpPedSup(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmConsEmpPedSup"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u":: Processamento - Pedido de Suprimento ::"_s);
    auto *raiz = new QVBoxLayout(body());
    auto *filtros = new QGridLayout;
    cbbFilialOrigem = new QComboBox(body());
    cbbFilialOrigem->setObjectName(u"cbbFilialOrigem"_s);
    cbbFilialDest = new QComboBox(body());
    cbbFilialDest->setObjectName(u"cbbFilialDest"_s);
    const QDate hoje = db_.serverDateTime().date();
    wwdtpIni = new QDateEdit(hoje, body());
    wwdtpIni->setObjectName(u"wwdtpIni"_s);
    wwdtpFim = new QDateEdit(hoje, body());
    wwdtpFim->setObjectName(u"wwdtpFim"_s);
    for (QDateEdit *d : {wwdtpIni, wwdtpFim}) {
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
    }
    btnPesquisar = new QPushButton(u"Pesquisar"_s, body());
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    btnProcessarPedido = new QPushButton(u"Processar Pedido"_s, body());
    btnProcessarPedido->setObjectName(u"btnProcessarPedido"_s);
    filtros->addWidget(new QLabel(u"Filial Origem"_s, body()), 0, 0);
    filtros->addWidget(cbbFilialOrigem, 0, 1);
    filtros->addWidget(new QLabel(u"Filial Destino"_s, body()), 0, 2);
    filtros->addWidget(cbbFilialDest, 0, 3);
    filtros->addWidget(new QLabel(u"Período"_s, body()), 1, 0);
    filtros->addWidget(wwdtpIni, 1, 1);
    filtros->addWidget(wwdtpFim, 1, 2);
    filtros->addWidget(btnPesquisar, 1, 3);
    raiz->addLayout(filtros);
    wwgrdItensProcesso = grade(body(), "wwgrdItensProcesso",
                               {u"Cód Prod"_s, u"Produto"_s, u"Unid"_s, u"Quantidade"_s,
                                u"Vr Custo"_s, u"Vr Unit"_s, u"Vr Total"_s, u"Ocorrências"_s});
    raiz->addWidget(wwgrdItensProcesso, 2);
    wwdbgrdLanc = grade(body(), "wwdbgrdLanc",
                        {u"Lançamento"_s, u"Nota Fiscal"_s, u"Cód Cli"_s, u"Cliente"_s,
                         u"Vr Total NF"_s, u"Vr Item na Nota"_s, u"Origem"_s});
    raiz->addWidget(wwdbgrdLanc, 1);
    raiz->addWidget(btnProcessarPedido, 0, Qt::AlignRight);
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { actPesquisarExecute(); });
    connect(btnProcessarPedido, &QPushButton::clicked, this, [this] { btnProcessarPedidoClick(); });
    connect(wwgrdItensProcesso, &QTableWidget::currentCellChanged, this,
            [this](int linha) { mostraLancamentos(linha); });
}

void TfrmConsEmpPedSup::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    QSqlQuery q = db_.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                           " ORDER BY COD_DIV"_s,
                           {db::currentCompany()});
    while (q.next()) {
        const QString texto = q.value(0).toString() + u" - "_s + q.value(1).toString().trimmed();
        cbbFilialOrigem->addItem(texto);
        cbbFilialDest->addItem(texto);
    }
    cbbFilialOrigem->setCurrentIndex(0);
    cbbFilialDest->setCurrentIndex(cbbFilialDest->count() > 1 ? 1 : 0);
}

sales::FiltroSuprimento TfrmConsEmpPedSup::filtro() const
{
    return {db::currentCompany(), FilialOrigem, FilialDestino, wwdtpIni->date(), wwdtpFim->date()};
}

void TfrmConsEmpPedSup::actPesquisarExecute()
{
    FilialOrigem = codigoAntesDoHifen(cbbFilialOrigem);
    FilialDestino = codigoAntesDoHifen(cbbFilialDest);
    QString lista;
    const QString recusa = sales::ValidaPesquisaSuprimento(db_, filtro(), lista);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        return;
    }
    try {
        itens_ = sales::ItensSuprimento(db_, filtro(), lista);
    } catch (const std::exception &e) {
        itens_.clear();
        mostraItens();
        MensagemSistema(u"Erro ao pesquisar itens para o processo de criação do pedido de "
                        "suprimento. Msg Orig.: "_s +
                            errorMessage(e),
                        u"E"_s);
        return;
    }
    mostraItens();
    if (itens_.isEmpty())
        MensagemSistema(u"Não existem dados disponíveis para o processo."_s, u"I"_s);
}

void TfrmConsEmpPedSup::mostraItens()
{
    wwgrdItensProcesso->setRowCount(int(itens_.size()));
    for (int i = 0; i < itens_.size(); ++i) {
        const sales::ItemSuprimento &it = itens_[i];
        const QString descricao = app::DescricaoProduto(db_, db::currentCompany(), it.COD_PROD)
                                      .value_or(QString())
                                      .trimmed();
        celula(wwgrdItensProcesso, i, 0, QString::number(it.COD_PROD));
        celula(wwgrdItensProcesso, i, 1, descricao);
        celula(wwgrdItensProcesso, i, 2, it.UNID);
        celula(wwgrdItensProcesso, i, 3, formatFloat(it.QTD, 3), true);
        celula(wwgrdItensProcesso, i, 4, formatFloat(it.VR_COMPRA, 2), true);
        celula(wwgrdItensProcesso, i, 5, formatFloat(it.VR_UNIT, 2), true);
        celula(wwgrdItensProcesso, i, 6, formatFloat(it.VR_TOTAL, 2), true);
        celula(wwgrdItensProcesso, i, 7, QString::number(it.QTD_NFS), true);
    }
    wwdbgrdLanc->setRowCount(0);
}

void TfrmConsEmpPedSup::mostraLancamentos(int linha)
{
    wwdbgrdLanc->setRowCount(0);
    if (linha < 0 || linha >= itens_.size())
        return;
    QList<sales::LancamentoSuprimento> notas;
    try {
        notas = sales::LancamentosSuprimento(db_, filtro(), itens_[linha].COD_PROD);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao pesquisar os lançamentos do item: "_s +
                            QString::number(itens_[linha].COD_PROD) + u".Msg Orig.:"_s +
                            errorMessage(e),
                        u"E"_s);
        return;
    }
    wwdbgrdLanc->setRowCount(int(notas.size()));
    for (int i = 0; i < notas.size(); ++i) {
        const sales::LancamentoSuprimento &n = notas[i];
        const QString cliente = n.COD_CLI > 0
                                    ? app::RazaoSocialCliente(db_, db::currentCompany(), n.COD_CLI)
                                          .value_or(QString())
                                          .trimmed()
                                    : QString();
        celula(wwdbgrdLanc, i, 0, QString::number(n.COD_LANC));
        celula(wwdbgrdLanc, i, 1, QString::number(n.NF));
        celula(wwdbgrdLanc, i, 2, QString::number(n.COD_CLI));
        celula(wwdbgrdLanc, i, 3, cliente);
        celula(wwdbgrdLanc, i, 4, formatFloat(n.VR_NF, 2), true);
        celula(wwdbgrdLanc, i, 5, formatFloat(n.VR_ITEM, 2), true);
        celula(wwdbgrdLanc, i, 6, n.TAB_ORIGEM);
    }
}

void TfrmConsEmpPedSup::btnProcessarPedidoClick()
{
    stbPainel0->setText(u"Processando..."_s);
    const sales::ResultadoSuprimento r = sales::ProcessaPedidoSuprimento(db_, filtro(), itens_);
    stbPainel0->clear();
    if (!r.erro.isEmpty()) {
        MensagemSistema(r.erro, r.tipo);
        return;
    }
    MensagemSistema(u"Processo de geração do Pedido de Suprimento finalizado com sucesso. Pedido "
                    "gerado: "_s +
                        QString::number(r.pedido),
                    u"I"_s);
    itens_.clear();
    mostraItens();
    ofereceFaturamento();
}

void TfrmConsEmpPedSup::ofereceFaturamento()
{
    const db::TRyApplicationContextUserData u = usuario();
    bool pode = false;
    try {
        pode = sales::DireitoGeracaoAutomatica(db_, db::currentCompany(), u.userCode);
    } catch (const std::exception &e) {
        MensagemSistema(
            u"Erro ao realizar pesquisa de acesso a Geração Automática! Msg.Original: "_s +
                errorMessage(e),
            u"E"_s);
        return;
    }
    if (!pode ||
        !ConfirmacaoSistema(u"Deseja realizar o processo de geração da nota fiscal ?"_s, u"S"_s))
        return;
    app::GravaAuditoriaRotina(db_, u.name, u"Geração Automática"_s);
    ui::ModoAbertura modo;
    modo.instancia = ui::ModoAbertura::Instancia::Unica;
    modo.top = 0;
    modo.left = 0;
    if (QWidget *w = ui::windowOpener().open(u"TfrmGerAutNF"_s, modo))
        if (auto *pesquisa = w->findChild<QPushButton *>(u"btnPesquisar"_s))
            pesquisa->click();
}

} // namespace tarvo::purchasing
