#include "logistics/ui/frm_param_wms_via_express.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "logistics/regras/param_wms_via_express.h"
#include "logistics/ui/campos_composicao.h"
#include "logistics/ui/listas_logistica.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <utility>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

QString usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.name;
}

} // namespace

TfrmParamWMSViaExpress::TfrmParamWMSViaExpress(QWidget *parent)
    : TfrmParamWMSViaExpress(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmParamWMSViaExpress::TfrmParamWMSViaExpress(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, u"frmParamWMSViaExpress"_s,
                            u":: WMS Via Express - Parâmetros ::"_s,
                            u"LG_PARAM_WMS_VIA_EXPRESS"_s, u"Logística"_s, 8, 9)
{
    // The password column never reaches the list.
    setConsulta(u"SELECT P.COD_EMP, P.COD_DIV, D.RAZAO_SOCIAL, P.WMS_VIA_EXP_HOST_BD,"
                " P.WMS_VIA_EXP_USUARIO_BD, P.WMS_VIA_EXP_NOME_BD, P.DATA_INICIAL,"
                " P.PEDIDO_ABERTO, P.PEDIDO_SEPARACAO, P.PEDIDO_EMPROCESSO, P.ENVIA_EAN,"
                " P.USUARIO_CAD, P.DATAHORA_CAD, P.USUARIO_ALT, P.DATAHORA_ALT"
                " FROM LG_PARAM_WMS_VIA_EXPRESS P LEFT JOIN TDIVISAO D ON D.COD_EMP = P.COD_EMP"
                " AND D.COD_DIV = P.COD_DIV"_s,
                u"P.COD_EMP"_s, u"P.COD_DIV"_s);
    setOpcoes({{u"Código"_s, u"P.COD_DIV"_s, true, u"P.COD_DIV"_s},
               {u"Filial"_s, u"D.RAZAO_SOCIAL"_s, false, u"P.COD_DIV"_s}});
    setGridColumns({{u"COD_DIV"_s, u"Código"_s},
                    {u"RAZAO_SOCIAL"_s, u"Filial"_s},
                    {u"USUARIO_CAD"_s, u"Usuário Cad"_s},
                    {u"DATAHORA_CAD"_s, u"Data Hora Cad"_s},
                    {u"USUARIO_ALT"_s, u"Usuário Alt"_s},
                    {u"DATAHORA_ALT"_s, u"Data Hora Alt"_s}});
    dblkcbbFilial = addCombo("dblkcbbFilial", "COD_DIV", u"Filial"_s,
                             ListaFiliaisDoUsuario(db, db::currentCompany(), usuarioCompo()));

    // The three tabs take the rows the register adds to its form, one group after another.
    pgcDetalhe = new QTabWidget(tbsDetalhe);
    pgcDetalhe->setObjectName(u"pgcDetalhe"_s);
    const auto aba = [this](const QString &titulo) {
        auto *pagina = new QWidget(pgcDetalhe);
        auto *form = new QFormLayout(pagina);
        pgcDetalhe->addTab(pagina, titulo);
        return form;
    };
    const auto move = [this](QFormLayout *destino, int desde) {
        while (formLayout()->rowCount() > desde) {
            const QFormLayout::TakeRowResult r = formLayout()->takeRow(desde);
            QWidget *rotulo = r.labelItem ? r.labelItem->widget() : nullptr;
            QWidget *campo = r.fieldItem ? r.fieldItem->widget() : nullptr;
            delete r.labelItem;
            delete r.fieldItem;
            if (rotulo)
                destino->addRow(rotulo, campo);
            else if (campo)
                destino->addRow(campo);
        }
    };
    const int inicio = formLayout()->rowCount();
    QFormLayout *geral = aba(u"Geral"_s);
    addDate("dbdtDataInicial", "DATA_INICIAL", u"Data base para envio dos documentos"_s);
    addSection(u"Situação dos pedidos de venda para integração"_s);
    addCheck("dbckbAberto", "PEDIDO_ABERTO", u"Aberto"_s);
    addCheck("dbckbSeparacao", "PEDIDO_SEPARACAO", u"P/ Separação"_s);
    addCheck("dbckbEmProcesso", "PEDIDO_EMPROCESSO", u"Em Processo"_s);
    auto *ean = new QWidget(tbsDetalhe);
    ean->setObjectName(u"dbrgEnviaEAN"_s);
    auto *linhaEan = new QHBoxLayout(ean);
    linhaEan->setContentsMargins(0, 0, 0, 0);
    auto *sim = new QRadioButton(u"Sim"_s, ean);
    auto *nao = new QRadioButton(u"Não"_s, ean);
    linhaEan->addWidget(sim);
    linhaEan->addWidget(nao);
    linhaEan->addStretch();
    addRow(u"Envia EAN dos produtos"_s, ean);
    binder().bindRadios({{sim, u"S"_s}, {nao, u"N"_s}}, u"ENVIA_EAN"_s);
    move(geral, inicio);

    QFormLayout *conexao = aba(u"Conexão"_s);
    addText("dbedtHost", "WMS_VIA_EXP_HOST_BD", u"Host"_s, 80);
    addText("dbedtUsuario", "WMS_VIA_EXP_USUARIO_BD", u"Usuário"_s, 20);
    move(conexao, inicio);
    edtSenha = new QLineEdit(pgcDetalhe);
    edtSenha->setObjectName(u"edtSenha"_s);
    edtSenha->setMaxLength(20);
    edtSenha->setEchoMode(QLineEdit::Password);
    connect(edtSenha, &QLineEdit::textEdited, this, [this](const QString &t) { senhaDigitada_ = t; });
    conexao->addRow(u"Senha"_s, edtSenha);
    addText("dbedtBancoDados", "WMS_VIA_EXP_NOME_BD", u"Banco de Dados"_s, 80);
    move(conexao, inicio);
    auto *botoes = new QWidget(pgcDetalhe);
    auto *linha = new QHBoxLayout(botoes);
    linha->setContentsMargins(0, 0, 0, 0);
    btnMostrarSenha = new QPushButton(u"Mostrar senha"_s, botoes);
    btnMostrarSenha->setObjectName(u"btnMostrarSenha"_s);
    btnEsconderSenha = new QPushButton(u"Esconder senha"_s, botoes);
    btnEsconderSenha->setObjectName(u"btnEsconderSenha"_s);
    btnEsconderSenha->hide();
    btnValidar = new QPushButton(u"Validar"_s, botoes);
    btnValidar->setObjectName(u"btnValidar"_s);
    linha->addWidget(btnMostrarSenha);
    linha->addWidget(btnEsconderSenha);
    linha->addWidget(btnValidar);
    linha->addStretch();
    conexao->addRow(QString(), botoes);
    connect(btnMostrarSenha, &QPushButton::clicked, this, [this] { MostrarSenha(); });
    connect(btnEsconderSenha, &QPushButton::clicked, this, [this] { EsconderSenha(); });
    connect(btnValidar, &QPushButton::clicked, this, [this] { Validar(); });

    QFormLayout *auditoria = aba(u"Auditoria"_s);
    addDisplay("dbedtUsuarioCad", "USUARIO_CAD", u"Usuário Cad"_s);
    addDisplay("dbedtDataHoraCad", "DATAHORA_CAD", u"Data Hora Cad"_s);
    addDisplay("dbedtUsuarioAlt", "USUARIO_ALT", u"Usuário Alt"_s);
    addDisplay("dbedtDataHoraAlt", "DATAHORA_ALT", u"Data Hora Alt"_s);
    move(auditoria, inicio);
    addRow(QString(), pgcDetalhe);
    edtSenha->setReadOnly(true);
}

void TfrmParamWMSViaExpress::novoRegistro()
{
    db::Dataset &r = registros();
    r.FieldByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    r.FieldByName(u"DATA_INICIAL"_s).SetValue(QDateTime(conexao().serverDateTime().date(), {}));
    for (const char *campo : {"PEDIDO_ABERTO", "PEDIDO_SEPARACAO", "PEDIDO_EMPROCESSO",
                              "ENVIA_EAN"})
        r.FieldByName(QString::fromLatin1(campo)).SetValue(u"S"_s);
    senhaDigitada_.clear();
    edtSenha->clear();
    edtSenha->setReadOnly(false);
    pgcDetalhe->setCurrentIndex(0);
}

void TfrmParamWMSViaExpress::actAlterarExecute()
{
    TfrmRegistroComercial::actAlterarExecute();
    senhaDigitada_.clear();
    edtSenha->clear();
    edtSenha->setReadOnly(!editando());
}

void TfrmParamWMSViaExpress::actCancelarExecute()
{
    TfrmRegistroComercial::actCancelarExecute();
    EsconderSenha();
    senhaDigitada_.clear();
    edtSenha->clear();
    edtSenha->setReadOnly(true);
}

void TfrmParamWMSViaExpress::actSalvarExecute()
{
    TfrmRegistroComercial::actSalvarExecute();
    if (!editando()) {
        EsconderSenha();
        senhaDigitada_.clear();
        edtSenha->clear();
        edtSenha->setReadOnly(true);
    }
}

void TfrmParamWMSViaExpress::registroMudou()
{
    pgcDetalhe->setCurrentIndex(0);
    if (!editando()) {
        senhaDigitada_.clear();
        edtSenha->clear();
    }
}

ParametrosWMSViaExpress TfrmParamWMSViaExpress::parametros() const
{
    auto &r = const_cast<TfrmParamWMSViaExpress *>(this)->registros();
    ParametrosWMSViaExpress p;
    p.codDiv = r.FieldByName(u"COD_DIV"_s).Value();
    const auto marcado = [&](const char *c) {
        return r.FieldByName(QString::fromLatin1(c)).AsString().trimmed() == u"S"_s;
    };
    p.pedidoAberto = marcado("PEDIDO_ABERTO");
    p.pedidoSeparacao = marcado("PEDIDO_SEPARACAO");
    p.pedidoEmProcesso = marcado("PEDIDO_EMPROCESSO");
    p.host = r.FieldByName(u"WMS_VIA_EXP_HOST_BD"_s).AsString();
    p.usuario = r.FieldByName(u"WMS_VIA_EXP_USUARIO_BD"_s).AsString();
    p.banco = r.FieldByName(u"WMS_VIA_EXP_NOME_BD"_s).AsString();
    p.senha = senhaDigitada_;
    const bool inserindo = r.State() == db::DatasetState::Insert;
    p.senhaGuardada =
        !inserindo && !p.codDiv.isNull() &&
        !conexao()
             .scalar(u"SELECT WMS_VIA_EXP_SENHA_BD FROM LG_PARAM_WMS_VIA_EXPRESS"
                     " WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                     {db::currentCompany(), p.codDiv})
             .toString()
             .trimmed()
             .isEmpty();
    return p;
}

// The refusal on its tab, the field focused.
bool TfrmParamWMSViaExpress::mostraRecusaNaAba(const commercial::Recusa &recusa)
{
    if (recusa.aceita())
        return false;
    MensagemSistema(recusa.mensagem, recusa.tipo);
    const QString &c = recusa.campo;
    if (c == u"PEDIDO_ABERTO"_s)
        pgcDetalhe->setCurrentIndex(0);
    else if (c.startsWith(u"WMS_VIA_EXP"_s))
        pgcDetalhe->setCurrentIndex(1);
    QWidget *campo = c == u"WMS_VIA_EXP_SENHA_BD"_s ? edtSenha : editor(c);
    if (campo)
        campo->setFocus();
    return true;
}

commercial::Recusa TfrmParamWMSViaExpress::verificaGravacao()
{
    const commercial::Recusa r = VerificaParametrosWMSViaExpress(parametros());
    if (!r.aceita()) {
        // Shown here, on its tab; the register shows nothing more.
        mostraRecusaNaAba(r);
        return {u" "_s, QString(), u"-"_s};
    }
    return r;
}

void TfrmParamWMSViaExpress::antesDeGravar(bool inserindo)
{
    db::Dataset &r = registros();
    senhaAGravar_ = senhaDigitada_.trimmed();
    const QDateTime agora = conexao().serverDateTime();
    r.FieldByName(inserindo ? u"USUARIO_CAD"_s : u"USUARIO_ALT"_s)
        .SetValue(usuarioAtual().left(30));
    r.FieldByName(inserindo ? u"DATAHORA_CAD"_s : u"DATAHORA_ALT"_s).SetValue(agora);
}

// The sealed password is written by key in the save's transaction, so it never sits in the
// window's dataset.
void TfrmParamWMSViaExpress::depoisDeGravar(bool)
{
    const QString senha = std::exchange(senhaAGravar_, QString());
    db::Dataset &r = registros();
    GravaSenhaWMSViaExpress(conexao(), r.FieldByName(u"COD_EMP"_s).AsInteger(),
                            r.FieldByName(u"COD_DIV"_s).AsInteger(), senha);
}

void TfrmParamWMSViaExpress::MostrarSenha()
{
    if (!editando())
        return;
    edtSenha->setEchoMode(QLineEdit::Normal);
    btnMostrarSenha->hide();
    btnEsconderSenha->show();
}

void TfrmParamWMSViaExpress::EsconderSenha()
{
    edtSenha->setEchoMode(QLineEdit::Password);
    btnEsconderSenha->hide();
    btnMostrarSenha->show();
}

void TfrmParamWMSViaExpress::Validar()
{
    const ParametrosWMSViaExpress p = parametros();
    if (mostraRecusaNaAba(VerificaParametrosWMSViaExpress(p)))
        return;
    DadosConexaoWMSViaExpress c{p.host, p.usuario, p.senha, p.banco};
    // While browsing, or with nothing typed, the stored password is used inside.
    if (!editando() || p.senha.trimmed().isEmpty()) {
        try {
            c.senha = SenhaGuardadaWMSViaExpress(conexao(), p.codDiv.toInt());
        } catch (const Error &e) {
            MensagemSistema(e.message(), u"E"_s);
            return;
        }
    }
    const auto [mensagem, tipo] = TestaConexaoWMSViaExpress(c);
    MensagemSistema(mensagem, tipo);
}

} // namespace tarvo::logistics
