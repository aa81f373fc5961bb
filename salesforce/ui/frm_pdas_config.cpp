#include "salesforce/ui/frm_pdas_config.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/format_float.h"
#include "framework/core/number_text.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_config.h"
#include "framework/db/dataset.h"
#include "salesforce/conexao_zavodivadaz.h"
#include "salesforce/tdm_pda.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

db::Database &conexao()
{
    return db::TRyApplicationContext::ADOConnection();
}

int empresa()
{
    db::TRyApplicationContextCompanyData c;
    db::TRyApplicationContext::GetCompanyData(c);
    return c.companyCode;
}

int usuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.userCode;
}

void preencheCombo(QComboBox *c, const QList<ItemListaPdas> &itens)
{
    c->clear();
    for (const ItemListaPdas &i : itens)
        c->addItem(i.texto, i.codigo);
    c->setCurrentIndex(-1);
}

void escolhe(QComboBox *c, const QVariant &valor)
{
    int achado = -1;
    for (int i = 0; i < c->count() && !valor.isNull(); ++i)
        if (c->itemData(i).toString() == valor.toString())
            achado = i;
    c->setCurrentIndex(achado);
}

} // namespace

TfrmPdasConfig::TfrmPdasConfig(QWidget *parent) : TfrmModeloDados(parent)
{
    setObjectName(u"TfrmPdasConfig"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    Pesquisar->setVisible(false);
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    pgsConfPDA = new QTabWidget(body());
    pgsConfPDA->setObjectName(u"pgsConfPDA"_s);
    pgsConfPDA->addTab(montaPaginaConexao(), u"Conexão"_s);
    pgsConfPDA->addTab(montaPaginaParametros(), u"Parâmetros"_s);
    pgsConfPDA->addTab(montaPaginaIntegracoes(), u"Integrações"_s);
    pgsConfPDA->addTab(montaPaginaConexaoBD(), u"Conexão BD ZavOdivadaz"_s);
    pgsConfPDA->addTab(montaPaginaServicos(), u"Serviços Automáticos"_s);
    pgsConfPDA->addTab(montaPaginaPerfil(), u"Perfil PDA Padrão"_s);
    layout->addWidget(pgsConfPDA);
    // On the toolbar: the pages keep the window's height.
    BitBtn1 = new QPushButton(u"Contingência"_s, tlbDados);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    QAction *contingencia = tlbDados->addWidget(BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(pgsConfPDA, &QTabWidget::currentChanged, this, [this](int i) {
        const QString pagina = pgsConfPDA->widget(i)->objectName();
        if (pagina == u"tbsParamServAuto"_s)
            tbsParamServAutoShow();
        // Reloaded while browsing only: an edit keeps its pending rows.
        if (pagina == u"tbsParametros"_s && !editando_)
            abreTiposPermitidos();
    });
    preencheListas();
    // Only the holders of its right see the contingency codes.
    contingencia->setVisible(PodeVerContingencia(conexao(), empresa(), usuario()));
    AbreConfiguracaoEmpresa();
    abreTiposPermitidos();
    BloqueiaEdicao(true);
}

TfrmPdasConfig::~TfrmPdasConfig() = default;

QString TfrmPdasConfig::Caption()
{
    return u":: Config. PDAS ::"_s;
}

QString &TfrmPdasConfig::IdClienteComissaoSap()
{
    static QString id;
    return id;
}

QWidget *TfrmPdasConfig::editor(const QString &campo) const
{
    static const QHash<QString, QString> segredos{
        {u"SENHA"_s, u"edtSenha"_s},
        {u"SAP_PASSWORD"_s, u"edtSapPassword"_s},
        {u"DBPASSWORD_SAPB1"_s, u"edtDbPasswordSapB1"_s},
        {u"EMPPASSWORD_SAPB1"_s, u"edtEmpPasswordSapB1"_s}};
    if (QWidget *w = editores_.value(campo))
        return w;
    return findChild<QWidget *>(segredos.value(campo, campo));
}

void TfrmPdasConfig::preencheListas()
{
    db::Database &db = conexao();
    for (const ColunaConfigPdas &c : ColunasConfigPdas()) {
        auto *combo = qobject_cast<QComboBox *>(editores_.value(QString::fromLatin1(c.nome)));
        if (c.controle == ControlePdas::Pagamento)
            preencheCombo(combo, ListaPagamentosPdas(db, empresa()));
        else if (c.controle == ControlePdas::Filial)
            preencheCombo(combo, ListaFiliaisRegimeEspecial(db, empresa()));
        else if (c.controle == ControlePdas::Entidade)
            preencheCombo(combo, ListaEntidadesCaptura(db, empresa(), usuario()));
    }
    preencheCombo(cbbHabTipoBonificacao, ListaTiposBonificacao(db, empresa()));
}

void TfrmPdasConfig::showEvent(QShowEvent *event)
{
    TfrmModeloDados::showEvent(event);
    voltaANavegar();
}

void TfrmPdasConfig::AbreConfiguracaoEmpresa()
{
    lida_ = LeConfiguracaoPdas(conexao(), empresa());
    mostraValores(lida_.valores);
    escolhe(cbbHabTipoBonificacao, lida_.habTipoBonificacao);
    for (QLineEdit *e : {edtSenha, edtSapPassword, edtDbPasswordSapB1, edtEmpPasswordSapB1,
                         edtUsuarioBD, edtSenhaBD, edtBancoBD})
        e->clear();
    // A mark of fixed length, never the stored string.
    edtStringConexao->setText(lida_.guardados.conexaoBD ? u"********"_s : QString());
}

void TfrmPdasConfig::mostraValores(const QHash<QString, QVariant> &valores)
{
    for (const ColunaConfigPdas &c : ColunasConfigPdas()) {
        QWidget *w = editores_.value(QString::fromLatin1(c.nome));
        const QVariant v = valores.value(QString::fromLatin1(c.nome));
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setText(c.tipo == TipoColunaPdas::Decimal && !v.isNull()
                           ? formatFloat(u"#,##0.00"_s, v.toDouble())
                           : v.toString());
        else if (auto *k = qobject_cast<QCheckBox *>(w))
            k->setChecked(v.toString() == u"S"_s);
        else if (auto *b = qobject_cast<QComboBox *>(w))
            escolhe(b, v);
    }
}

QVariant TfrmPdasConfig::valorDe(const ColunaConfigPdas &c) const
{
    QWidget *w = editores_.value(QString::fromLatin1(c.nome));
    if (!w)
        return lida_.valores.value(QString::fromLatin1(c.nome));
    if (auto *k = qobject_cast<QCheckBox *>(w))
        return k->isChecked() ? u"S"_s : u"N"_s;
    if (auto *b = qobject_cast<QComboBox *>(w))
        return b->currentIndex() < 0 ? QVariant() : b->currentData();
    const QString t = qobject_cast<QLineEdit *>(w)->text().trimmed();
    if (c.tipo == TipoColunaPdas::Decimal)
        return t.isEmpty() ? QVariant() : QVariant(TextoParaValor(t));
    return t;
}

ConfiguracaoPdas TfrmPdasConfig::leControles() const
{
    ConfiguracaoPdas c;
    for (const ColunaConfigPdas &coluna : ColunasConfigPdas())
        c.valores.insert(QString::fromLatin1(coluna.nome), valorDe(coluna));
    c.segredos = {edtSenha->text(),     edtSapPassword->text(), edtDbPasswordSapB1->text(),
                  edtEmpPasswordSapB1->text(), edtUsuarioBD->text(), edtSenhaBD->text(),
                  edtBancoBD->text()};
    c.habTipoBonificacao = cbbHabTipoBonificacao->currentData().toInt();
    return c;
}

void TfrmPdasConfig::BloqueiaEdicao(bool bloqueia)
{
    for (QWidget *w : editores_)
        w->setEnabled(!bloqueia);
    for (QWidget *w : std::initializer_list<QWidget *>{
             edtSenha, edtSapPassword, edtDbPasswordSapB1, edtEmpPasswordSapB1, edtUsuarioBD,
             edtSenhaBD, edtBancoBD, cbbHabTipoBonificacao, btnValidarBD})
        w->setEnabled(!bloqueia);
}

void TfrmPdasConfig::voltaANavegar()
{
    editando_ = false;
    habilitaTipos();
    SetBrowseMode(true);
    // One row per company: a new one only when the company has none.
    Novo->setEnabled(!lida_.existe);
    Alterar->setEnabled(lida_.existe);
    Excluir->setEnabled(lida_.existe);
    BloqueiaEdicao(true);
    pgsConfPDA->setCurrentIndex(0);
    pgcWebServices->setCurrentIndex(0);
    pgcIntegracoes->setCurrentIndex(0);
}

void TfrmPdasConfig::NovoExecute()
{
    if (editando_ || lida_.existe)
        return;
    TfrmModeloDados::NovoExecute();
    QHash<QString, QVariant> novos{{u"OPCAO_CORTE_AUTOMATICO"_s, 0}};
    mostraValores(novos);
    editando_ = true;
    BloqueiaEdicao(false);
    habilitaTipos();
}

void TfrmPdasConfig::AlterarExecute()
{
    if (editando_ || !lida_.existe)
        return;
    TfrmModeloDados::AlterarExecute();
    editando_ = true;
    BloqueiaEdicao(false);
    habilitaTipos();
    pgsConfPDA->setCurrentIndex(0);
}

void TfrmPdasConfig::focaCampo(const QString &campo, const QString &pagina)
{
    for (QTabWidget *abas : {pgsConfPDA, pgcWebServices, pgcIntegracoes})
        for (int i = 0; i < abas->count(); ++i)
            if (abas->widget(i)->objectName() == pagina ||
                abas->widget(i)->isAncestorOf(editor(campo)))
                abas->setCurrentIndex(i);
    if (QWidget *w = editor(campo))
        w->setFocus();
}

void TfrmPdasConfig::SalvarExecute()
{
    if (!editando_)
        return;
    const ConfiguracaoPdas config = leControles();
    const ChecagemConfigPdas checagem = ValidaConfiguracao(config, lida_.guardados);
    for (const QString &aviso : checagem.avisos)
        MensagemSistema(aviso, u"I"_s);
    if (!checagem.ok()) {
        MensagemSistema(checagem.mensagem, u"I"_s);
        focaCampo(checagem.campo, checagem.pagina);
        return;
    }
    // A movement-type row still being typed is posted first, as the grid's own Salvar would.
    if (tiposPermitidos().State() != db::DatasetState::Browse) {
        spbSalvarClick();
        if (tiposPermitidos().State() != db::DatasetState::Browse)
            return;
    }
    try {
        GravaConfiguracaoPdas(conexao(), empresa(), usuario(), config, &tiposPermitidos());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    TfrmModeloDados::SalvarExecute();
    AbreConfiguracaoEmpresa();
    abreTiposPermitidos();
    voltaANavegar();
}

void TfrmPdasConfig::CancelarExecute()
{
    TfrmModeloDados::CancelarExecute();
    tiposPermitidos().Cancel();
    tiposPermitidos().CancelUpdates();
    AbreConfiguracaoEmpresa();
    abreTiposPermitidos();
    voltaANavegar();
}

void TfrmPdasConfig::ExcluirExecute()
{
    if (editando_ || !lida_.existe ||
        !ConfirmacaoSistema(u"Deseja realmente excluir este Registro?"_s))
        return;
    try {
        ExcluiConfiguracaoPdas(conexao(), empresa(), usuario());
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao excluir este registro \rMensagem original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
    }
    TfrmModeloDados::ExcluirExecute();
    AbreConfiguracaoEmpresa();
    voltaANavegar();
}

void TfrmPdasConfig::BitBtn1Click()
{
    db::Database &db = conexao();
    if (!PodeVerContingencia(db, empresa(), usuario()))
        return;
    MensagemSistema(TextoContingencia(CodigosContingenciaPda(db, QDate::currentDate())), u"I"_s);
}

void TfrmPdasConfig::actValidarBDExecute()
{
    if (!editando_)
        return;
    ConexaoZavOdivadaz c{editores_.value(u"BD_DATASOURCE"_s)->property("text").toString(),
                         edtUsuarioBD->text(), edtSenhaBD->text(), edtBancoBD->text()};
    // Parts not typed again are the stored ones, opened for the test only.
    if (c.usuario.trimmed().isEmpty() && c.senha.trimmed().isEmpty() &&
        c.banco.trimmed().isEmpty() && lida_.guardados.conexaoBD) {
        const ConexaoZavOdivadaz guardada = ConexaoGuardada(conexao(), empresa());
        c.usuario = guardada.usuario;
        c.senha = guardada.senha;
        c.banco = guardada.banco;
    }
    const ResultadoTesteConexao r = TestaConexaoZavOdivadaz(c);
    MensagemSistema(MensagemTesteConexao(r), TipoMensagemTesteConexao(r));
}

void TfrmPdasConfig::tbsParamServAutoShow()
{
    const QString id = qobject_cast<QLineEdit *>(editores_.value(u"ID_AUTENTICACAO_CLI"_s))
                           ->text()
                           .trimmed();
    // The installation names the client in KELM.INI; none named, the group stays hidden.
    const QString fixo =
        !IdClienteComissaoSap().isEmpty()
            ? IdClienteComissaoSap()
            : QSettings(db::TRyConnectionConfig::IniFilePath(), QSettings::IniFormat)
                  .value(u"AFV/IdClienteComissaoSAP"_s)
                  .toString()
                  .trimmed();
    const bool mostra = !fixo.isEmpty() && id == fixo;
    grpIntegracaoSAP->setVisible(mostra);
    grpIntegracaoSAP->setEnabled(mostra);
}

} // namespace tarvo::salesforce
