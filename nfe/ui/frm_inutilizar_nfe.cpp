#include "nfe/ui/frm_inutilizar_nfe.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "nfe/inutilizacao_erp.h"
#include "nfe/tdm_cancelamento_nfe.h"
#include "nfe/tdm_nfe.h"
#include "nfe/ui/nfe_step_widgets.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::nfe {

namespace {

struct Coluna {
    const char *campo;
    const char *titulo;
};

const Coluna kColunas[] = {
    {"COD_DIV", "Fil."},
    {"COD_LANC", "Lanc."},
    {"NF", "Num. NF."},
    {"SERIE", "Série"},
    {"COD_CLI", "Cód. Cli."},
    {"DT_EMISSAO", "Dt.Emissão"},
    {"VR_NF", "Vr. NF"},
    {"CFOP", "CFOP"},
    {"DT_SAIDA", "Dt.Saída"},
    {"VR_PRODUTOS", "Vr. Produtos"},
    {"NFE_CHAVEACESSO", "NFe Chave Acesso"},
    {"INUT_NOME_USUARIO", "Usuário"},
    {"INUT_DTHR_PROTOCOLO", "Dt. Hr. Protocolo"},
    {"INUT_JUSTIFICATIVA", "Justificativa Inutilização"},
};

QString celula(const QString &campo, const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (campo == u"DT_EMISSAO" || campo == u"DT_SAIDA")
        return db::toDateTime(v).toString(QStringLiteral("dd/MM/yy"));
    if (campo == u"INUT_DTHR_PROTOCOLO")
        return db::toDateTime(v).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    if (campo == u"VR_NF" || campo == u"VR_PRODUTOS")
        return formatFloat(QStringLiteral("#,##0.00"), v.toDouble());
    return v.toString().trimmed();
}

QLineEdit *mostrador(QWidget *parent, const char *nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    return e;
}

} // namespace

QString TfrmInutilizarNFe::Caption()
{
    return QStringLiteral(":: Inutilizar NFe ::");
}

TfrmInutilizarNFe::TfrmInutilizarNFe(TdmNFe &nfe, TUdm_CancelamentoNFe &dm, QWidget *parent)
    : TfrmTempNewForm(parent), nfe_(nfe), dm_(dm)
{
    setObjectName(QStringLiteral("TfrmInutilizarNFe"));
    setWindowTitle(Caption());
    actInutilizar = new QAction(QStringLiteral("Inutilizar"), this);
    actInutilizar->setObjectName(QStringLiteral("actInutilizar"));
    actInutilizar->setToolTip(QStringLiteral("Inutilizar NFe"));
    actInutilizar->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    addAction(actInutilizar);
    connect(actInutilizar, &QAction::triggered, this, [this] { actInutilizarExecute(); });

    auto *layout = new QVBoxLayout(body());
    auto *gbDados = new QGroupBox(QStringLiteral("Dados do Lançamento Fiscal"), body());
    auto *g = new QGridLayout(gbDados);
    edtNF = mostrador(gbDados, "edtNF");
    edtSerie = mostrador(gbDados, "edtSerie");
    edtSituacao = mostrador(gbDados, "edtSituacao");
    edtNFDtEmissao = mostrador(gbDados, "edtNFDtEmissao");
    edtNFVrNF = mostrador(gbDados, "edtNFVrNF");
    edtNFVrNF->setAlignment(Qt::AlignRight);
    edtNFDtSaida = mostrador(gbDados, "edtNFDtSaida");
    edtNFVrProds = mostrador(gbDados, "edtNFVrProds");
    edtNFVrProds->setAlignment(Qt::AlignRight);
    edtNFCodCli = mostrador(gbDados, "edtNFCodCli");
    edtNFCNPJCli = mostrador(gbDados, "edtNFCNPJCli");
    edtNFRazaoCli = mostrador(gbDados, "edtNFRazaoCli");
    cbbFilial = new QComboBox(gbDados);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    cbbFilial->setMinimumContentsLength(30);
    PreencheFiliaisNFe(nfe_.adoconn(), db::currentCompany(), cbbFilial);
    g->addWidget(new QLabel(QStringLiteral("Filial"), gbDados), 0, 0);
    g->addWidget(cbbFilial, 0, 1, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Nota Fiscal"), gbDados), 1, 0);
    g->addWidget(edtNF, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Série"), gbDados), 1, 2);
    g->addWidget(edtSerie, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Situação"), gbDados), 1, 4);
    g->addWidget(edtSituacao, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Cliente"), gbDados), 2, 0);
    g->addWidget(edtNFCodCli, 2, 1);
    g->addWidget(edtNFCNPJCli, 2, 2, 1, 2);
    g->addWidget(edtNFRazaoCli, 2, 4, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Dt. Emissão"), gbDados), 3, 0);
    g->addWidget(edtNFDtEmissao, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Dt. Saída"), gbDados), 3, 2);
    g->addWidget(edtNFDtSaida, 3, 3);
    g->addWidget(new QLabel(QStringLiteral("Vr. NF"), gbDados), 4, 0);
    g->addWidget(edtNFVrNF, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Vr.Produtos"), gbDados), 4, 2);
    g->addWidget(edtNFVrProds, 4, 3);
    gbDados->setEnabled(false);
    layout->addWidget(gbDados);

    auto *gbLista = new QGroupBox(QStringLiteral("Pendentes de Inutilização ERP (Estorno)"), body());
    auto *ll = new QVBoxLayout(gbLista);
    wwdbgrdNFsPendenteInut = new QTableWidget(gbLista);
    wwdbgrdNFsPendenteInut->setObjectName(QStringLiteral("wwdbgrdNFsPendenteInut"));
    wwdbgrdNFsPendenteInut->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwdbgrdNFsPendenteInut->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwdbgrdNFsPendenteInut->setAlternatingRowColors(true);
    wwdbgrdNFsPendenteInut->verticalHeader()->hide();
    ll->addWidget(wwdbgrdNFsPendenteInut);
    layout->addWidget(gbLista, 1);
    connect(wwdbgrdNFsPendenteInut, &QTableWidget::currentCellChanged, this,
            [this] { MostraDadosNF(); });

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BotaoDaAcao(actInutilizar, body(), "btnInutilizar"));
    layout->addLayout(botoes);
    CarregaPendentes();
}

TfrmInutilizarNFe::~TfrmInutilizarNFe() = default;

void TfrmInutilizarNFe::CarregaPendentes()
{
    pendentes_ = ConsultaPendentesInutilizacao(dm_.adoconn(), db::currentCompany());
    QTableWidget *g = wwdbgrdNFsPendenteInut;
    g->clear();
    g->setColumnCount(int(std::size(kColunas)));
    g->setRowCount(int(pendentes_.size()));
    QStringList titulos;
    int c = 0;
    for (const Coluna &col : kColunas) {
        titulos << QString::fromUtf8(col.titulo);
        const QString campo = QLatin1String(col.campo);
        const bool valor = campo.startsWith(u"VR_");
        for (qsizetype r = 0; r < pendentes_.size(); ++r) {
            auto *item = new QTableWidgetItem(celula(campo, pendentes_.value(r, campo)));
            if (valor)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(int(r), c, item);
        }
        ++c;
    }
    g->setHorizontalHeaderLabels(titulos);
    if (!pendentes_.isEmpty())
        g->setCurrentCell(0, 0);
    MostraDadosNF();
}

void TfrmInutilizarNFe::MostraDadosNF()
{
    const int r = wwdbgrdNFsPendenteInut->currentRow();
    if (pendentes_.isEmpty() || r < 0) {
        for (QLineEdit *e : {edtNF, edtSerie, edtSituacao, edtNFDtEmissao, edtNFVrNF,
                             edtNFDtSaida, edtNFVrProds, edtNFCodCli, edtNFCNPJCli,
                             edtNFRazaoCli})
            e->clear();
        return;
    }
    // A branch the user does not see leaves the panel as it was.
    const int filial = cbbFilial->findData(pendentes_.value(r, QStringLiteral("COD_DIV")).toInt());
    if (filial < 0)
        return;
    cbbFilial->setCurrentIndex(filial);
    edtNF->setText(celula(QStringLiteral("NF"), pendentes_.value(r, QStringLiteral("NF"))));
    edtSerie->setText(celula(QStringLiteral("SERIE"), pendentes_.value(r, QStringLiteral("SERIE"))));
    edtSituacao->setText(pendentes_.value(r, QStringLiteral("FLAG")).toString().trimmed() == u"C"
                             ? QStringLiteral("CANCELADA")
                             : QStringLiteral("EMITIDA"));
    edtNFDtEmissao->setText(
        celula(QStringLiteral("DT_EMISSAO"), pendentes_.value(r, QStringLiteral("DT_EMISSAO"))));
    edtNFVrNF->setText(celula(QStringLiteral("VR_NF"), pendentes_.value(r, QStringLiteral("VR_NF"))));
    edtNFDtSaida->setText(
        celula(QStringLiteral("DT_SAIDA"), pendentes_.value(r, QStringLiteral("DT_SAIDA"))));
    edtNFVrProds->setText(
        celula(QStringLiteral("VR_PRODUTOS"), pendentes_.value(r, QStringLiteral("VR_PRODUTOS"))));
    MostraParceiro(pendentes_.value(r, QStringLiteral("CFOP")).toString().trimmed(),
                   pendentes_.value(r, QStringLiteral("COD_CLI")).toInt());
}

void TfrmInutilizarNFe::MostraParceiro(const QString &cfop, int codigo)
{
    db::Database &db = nfe_.adoconn();
    const int empresa = db::currentCompany();
    QSqlQuery q = db.exec(QStringLiteral("SELECT EST, ESTORNO FROM TCFO WHERE COD_EMP = ? AND"
                                         " TRIM(COD_FISCAL) = ? ORDER BY COD_CFO"),
                          {empresa, cfop});
    // A return to a supplier names a supplier in COD_CLI.
    const bool fornecedor = q.next() && q.value(0).toString().trimmed() == u"S" &&
                            q.value(1).toString().trimmed() == u"S";
    q.finish();
    QSqlQuery p = db.exec(
        fornecedor ? QStringLiteral("SELECT COD_FORN, CNPJ, RAZAO_SOCIAL FROM TFORNECEDOR"
                                    " WHERE COD_EMP = ? AND COD_FORN = ?")
                   : QStringLiteral("SELECT COD_CLI, CNPJ, RAZAO_SOCIAL FROM TCLIENTES"
                                    " WHERE COD_EMP = ? AND COD_CLI = ?"),
        {empresa, codigo});
    const bool achou = p.next();
    edtNFCodCli->setText(achou ? p.value(0).toString() : QString());
    edtNFCNPJCli->setText(achou ? p.value(1).toString().trimmed() : QString());
    edtNFRazaoCli->setText(achou ? p.value(2).toString().trimmed() : QString());
}

void TfrmInutilizarNFe::actInutilizarExecute()
{
    if (pendentes_.isEmpty()) {
        MensagemSistema(QStringLiteral("Não existe NFe selecionada para inutilização!"),
                        QStringLiteral("I"));
        MostraDadosNF();
        return;
    }
    if (!ConfirmacaoSistema(QStringLiteral("Confirma execução do processo de inutilização?"),
                            QStringLiteral("N")))
        return;
    try {
        const ResultadoInutilizacaoERP r =
            InutilizaNFsPendentes(nfe_, dm_, pendentes_, [](const QString &pergunta) {
                return ConfirmacaoSistema(pergunta, QStringLiteral("N"));
            });
        recusa_ = r.recusa;
        for (const QString &mensagem : r.mensagens)
            MensagemSistema(mensagem, QStringLiteral("I"));
        const QString resumo = r.resumo();
        if (!resumo.isEmpty())
            MensagemSistema(resumo, QStringLiteral("I"));
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
    }
    CarregaPendentes();
}

} // namespace tarvo::nfe
