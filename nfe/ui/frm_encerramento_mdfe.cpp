#include "nfe/ui/frm_encerramento_mdfe.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/named_lock.h"
#include "nfe/mdfe_encerramento.h"
#include "nfe/mdfe_pastas.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_step_lock.h"
#include "nfe/status_sefaz.h"
#include "nfe/tdm_nfe.h"
#include "nfe/ui/nfe_step_widgets.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::nfe {

QString TfrmEncerramentoMDFe::Caption()
{
    return QStringLiteral(":: Encerramento de MDF-e ::");
}

QString TfrmEncerramentoMDFe::Rotina()
{
    return QStringLiteral("Encerramento MDFe");
}

TfrmEncerramentoMDFe::TfrmEncerramentoMDFe(TdmNFe &dm, StatusSefaz &status, QWidget *parent)
    : TfrmMDFeBase(dm, status, Caption(), parent)
{
    setObjectName(QStringLiteral("TfrmEncerramentoMDFe"));
    actLocalizar->setEnabled(true);
    actLocalizar->setText(QStringLiteral("Pesquisar"));
    connect(actLocalizar, &QAction::triggered, this, [this] { CarregaMDFes(); });
    actEncerrar = new QAction(QStringLiteral("Encerrar MDFes"), this);
    actEncerrar->setObjectName(QStringLiteral("actEncerrar"));
    connect(actEncerrar, &QAction::triggered, this, [this] { actEncerrarExecute(); });

    auto *layout = new QVBoxLayout(body());
    QGridLayout *filtro = criaListasEmpresaFilial();
    btnPesquisar = BotaoDaAcao(actLocalizar, body(), "btnPesquisar");
    filtro->addWidget(btnPesquisar, 1, 2);
    layout->addLayout(filtro);

    auto *gbAut = new QGroupBox(QStringLiteral("MDF-es autorizados"), body());
    auto *la = new QVBoxLayout(gbAut);
    grdAutorizados = CriaGrade(gbAut, "grdAutorizados");
    la->addWidget(grdAutorizados);
    layout->addWidget(gbAut, 1);

    auto *setas = new QHBoxLayout;
    const auto botao = [this, setas](const char *texto, const char *nome) {
        auto *b = new QPushButton(QString::fromUtf8(texto), body());
        b->setObjectName(QLatin1String(nome));
        setas->addWidget(b);
        return b;
    };
    setas->addStretch(1);
    btnBaixoUm = botao("Adicionar NF", "btnBaixoUm");
    btnCimaUm = botao("Retirar NF", "btnCimaUm");
    btnTodos = botao("Inclui Todos", "btnTodos");
    btnTodos2 = botao("Retira todos", "btnTodos2");
    setas->addStretch(1);
    layout->addLayout(setas);
    connect(btnBaixoUm, &QPushButton::clicked, this, [this] { btnBaixoUmClick(); });
    connect(btnCimaUm, &QPushButton::clicked, this, [this] { btnCimaUmClick(); });
    connect(btnTodos, &QPushButton::clicked, this, [this] { btnTodosClick(); });
    connect(btnTodos2, &QPushButton::clicked, this, [this] { btnTodos2Click(); });

    auto *gbEnc = new QGroupBox(QStringLiteral("MDF-es a encerrar"), body());
    auto *le = new QVBoxLayout(gbEnc);
    grdEncerramento = CriaGrade(gbEnc, "grdEncerramento");
    grdResultados =
        CriaGradeLog(gbEnc, QStringLiteral("grdResultados"), dm_.cdsResultadosEncerramento);
    grdResultados->hide();
    le->addWidget(grdEncerramento);
    le->addWidget(grdResultados);
    layout->addWidget(gbEnc, 1);
    layout->addWidget(pnlMensagem);
    const auto expande = [this](QTableWidget *g, int linha) {
        if (linha < 0 || !g->item(linha, 0))
            return;
        MostraMensagem(g->item(linha, 0)->text(), g->item(linha, 6) ? g->item(linha, 6)->text()
                                                                    : QString());
    };
    connect(grdEncerramento, &QTableWidget::cellDoubleClicked, this,
            [this, expande](int linha) { expande(grdEncerramento, linha); });
    connect(grdResultados, &QAbstractItemView::doubleClicked, this, [this] {
        db::Dataset &r = dm_.cdsResultadosEncerramento;
        if (r.Active() && !r.IsEmpty())
            MostraMensagem(r.FieldByName(QStringLiteral("MDFe")).AsString(),
                           r.FieldByName(QStringLiteral("SITUACAO")).AsString());
    });

    auto *botoes = new QHBoxLayout;
    btnEncerrar = BotaoDaAcao(actEncerrar, body(), "btnEncerrar");
    botoes->addStretch(1);
    botoes->addWidget(btnEncerrar);
    layout->addLayout(botoes);
    controles_ = {dblckEmpresa, dblckFilial, btnPesquisar, btnBaixoUm, btnCimaUm, btnTodos,
                  btnTodos2,    btnEncerrar, grdAutorizados, grdEncerramento, grdResultados};
    LigaStatusAoPainel();
}

TfrmEncerramentoMDFe::~TfrmEncerramentoMDFe() = default;

void TfrmEncerramentoMDFe::FormShow()
{
    for (db::Dataset *d : {&dm_.adodts_NFEStatus, &dm_.adodtsEmpresa, &dm_.adodtsFilial})
        if (!d->Active())
            d->Open();
    db::Dataset &s = dm_.adodts_NFEStatus;
    const int padrao =
        s.IsEmpty() ? 0 : s.FieldByName(QStringLiteral("COD_DIV_PADRAO")).AsInteger();
    CarregaParametrosNFe(dm_, padrao);
    preencheListas(padrao);
    CarregaMDFes();
}

void TfrmEncerramentoMDFe::CarregaMDFes()
{
    static const std::initializer_list<ColunaMDFe> colunas = {
        {"MDFE_NUM", "MDF-e"},       {"SERIE", "Série"}, {"MODELO", "Veículo"},
        {"PLACA", "Placa"},          {"ITINERARIO", "Itinerário"},
        {"DATA", "Data"},            {"SITUACAO", "Situação"}};
    try {
        autorizados_ = ListaMDFes(QStringLiteral("(6,9)"));
        encerramento_ = ListaMDFes(QStringLiteral("(7)"));
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
        autorizados_ = {};
        encerramento_ = {};
    }
    PreencheGrade(grdAutorizados, autorizados_, colunas);
    PreencheGrade(grdEncerramento, encerramento_, colunas);
    grdEncerramento->show();
    grdResultados->hide();
    Progresso(0, 0);
}

void TfrmEncerramentoMDFe::mudaSituacao(const db::RowSet &lista, QList<qsizetype> linhas,
                                        int situacao)
{
    QList<ManifestoDaCarga> manifestos;
    for (qsizetype r : linhas)
        manifestos << ManifestoDaCarga{lista.value(r, QStringLiteral("COD_EMP")),
                                       lista.value(r, QStringLiteral("COD_DIV")),
                                       lista.value(r, QStringLiteral("MDFE_NUM")),
                                       lista.value(r, QStringLiteral("SERIE"))};
    try {
        const int movidos = MudaSituacaoEncerramentoMDFe(dm_.adoconn(), manifestos, situacao);
        // Another workstation may have moved some first: the clerk is told, not left guessing.
        if (movidos < manifestos.size())
            MensagemSistema(QStringLiteral("%1 MDF-e já tinham mudado de situação em outra "
                                           "estação e não foram movidos.")
                                .arg(manifestos.size() - movidos),
                            QStringLiteral("I"));
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
    }
    CarregaMDFes();
}

void TfrmEncerramentoMDFe::btnBaixoUmClick()
{
    if (!autorizados_.isEmpty() && grdAutorizados->currentRow() >= 0)
        mudaSituacao(autorizados_, {grdAutorizados->currentRow()}, 7);
}

void TfrmEncerramentoMDFe::btnCimaUmClick()
{
    if (!encerramento_.isEmpty() && grdEncerramento->currentRow() >= 0)
        mudaSituacao(encerramento_, {grdEncerramento->currentRow()}, 6);
}

void TfrmEncerramentoMDFe::btnTodosClick()
{
    QList<qsizetype> todas;
    for (qsizetype i = 0; i < autorizados_.size(); ++i)
        todas << i;
    mudaSituacao(autorizados_, todas, 7);
}

void TfrmEncerramentoMDFe::btnTodos2Click()
{
    QList<qsizetype> todas;
    for (qsizetype i = 0; i < encerramento_.size(); ++i)
        todas << i;
    mudaSituacao(encerramento_, todas, 6);
}

void TfrmEncerramentoMDFe::preencheResultados()
{
    db::Dataset &r = dm_.cdsResultadosEncerramento;
    if (!r.Active())
        r.CreateDataSet();
    r.EmptyDataSet();
    for (qsizetype i = 0; i < encerramento_.size(); ++i) {
        const LinhaMDFe l(encerramento_, i);
        r.Append();
        r.FieldByName(QStringLiteral("MDFe")).SetValue(l.valor("MDFE_NUM"));
        r.FieldByName(QStringLiteral("SERIE")).SetValue(l.V("SERIE"));
        r.FieldByName(QStringLiteral("VEICULO")).SetValue(l.V("MODELO"));
        r.FieldByName(QStringLiteral("PLACA")).SetValue(l.V("PLACA"));
        r.FieldByName(QStringLiteral("ITINERARIO")).SetValue(l.V("ITINERARIO"));
        r.FieldByName(QStringLiteral("DATA")).SetValue(l.valor("DATA"));
        r.FieldByName(QStringLiteral("SITUACAO")).SetValue(l.V("SITUACAO"));
        r.FieldByName(QStringLiteral("CHAVEACESSO")).SetValue(l.V("MDFE_CHAVEACESSO"));
        r.Post();
    }
    FormataGradeLog(grdResultados, r,
                    {{"MDFe", "MDF-e", 8},
                     {"SERIE", "Série", 4},
                     {"VEICULO", "Veículo", 16},
                     {"PLACA", "Placa", 8},
                     {"ITINERARIO", "Itinerário", 16},
                     {"DATA", "Data", 10},
                     {"SITUACAO", "Situação", 60},
                     {"CHAVEACESSO", "Chave de Acesso", 46}});
    grdEncerramento->hide();
    grdResultados->show();
}

void TfrmEncerramentoMDFe::actEncerrarExecute()
{
    if (!UsuarioPodeRotinaMDFe(dm_.adoconn(), Rotina(), app::Direito::Alterar))
        return;
    db::Dataset &p = dm_.adodts_NFEParametros;
    const db::Field *pasta =
        p.Active() && !p.IsEmpty() ? p.FindField(QStringLiteral("PATHXML_MDFEENCERRADOS")) : nullptr;
    if (!pasta || !PastaMDFeExiste(pasta->AsString())) {
        MensagemSistema(QStringLiteral("Problemas com configuração dos diretórios da filial "
                                       "padrão. Verifique os parâmetros da filial!"),
                        QStringLiteral("E"));
        return;
    }
    if (encerramento_.isEmpty()) {
        MensagemSistema(QStringLiteral("Não há MDF-es para encerramento!"), QStringLiteral("I"));
        return;
    }
    const int empresa = empresaSelecionada();
    const int filial = filialSelecionada();
    HabilitaControles(false);
    try {
        const std::unique_ptr<db::NamedLock> trava = TravaEtapaNFe(dm_.adoconn(), empresa, filial);
        Situacao(QStringLiteral("Aguarde, consultando status SEFAZ..."));
        CarregaParametrosNFe(dm_, filial);
        servicos().VerificaStatusMDFe(filial);
        Situacao(QStringLiteral("Aguarde, encerrando MDF-es..."));
        preencheResultados();
        CarregaParametrosNFe(dm_, filial);
        servicos().EncerraMDFe(empresa, filial);
        Situacao(QStringLiteral("Concluído!"));
        MensagemSistema(QStringLiteral("Processo concluído! Verifique o log de cada MDFe!"),
                        QStringLiteral("I"));
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
    }
    HabilitaControles(true);
}

} // namespace tarvo::nfe
