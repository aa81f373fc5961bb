#include "salesforce/pdas_config.h"

#include "framework/app/lookup_query.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/pasta_gravada.h"
#include "framework/core/secret_store.h"
#include "framework/core/text_scrambler.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <sodium.h>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

using T = TipoColunaPdas;
using C = ControlePdas;

const QStringList &linguasSapB1()
{
    static const QStringList l{
        u"Arabic"_s,      u"Chinese"_s,       u"Czech_Cz"_s,        u"Danish"_s,
        u"Dutch"_s,       u"English"_s,       u"English_Cy"_s,      u"English_Gb"_s,
        u"English_Sg"_s,  u"Finnish"_s,       u"French"_s,          u"German"_s,
        u"Greek"_s,       u"Hebrew"_s,        u"Hungarian"_s,       u"Italian"_s,
        u"Japanese_Jp"_s, u"Korean_Kr"_s,     u"Norwegian"_s,       u"Polish"_s,
        u"Portuguese"_s,  u"Portuguese_Br"_s, u"Russian"_s,         u"Serbian"_s,
        u"Slovak_Sk"_s,   u"Spanish"_s,       u"Spanish_Ar"_s,      u"Spanish_La"_s,
        u"Spanish_Pa"_s,  u"Swedish"_s,       u"TrdtnlChinese_Hk"_s, u"Turkish_Tr"_s};
    return l;
}

QStringList diasLimpeza()
{
    QStringList l;
    for (int d = 2; d <= 10; ++d)
        l << QStringLiteral("%1 Dias").arg(d);
    return l;
}

// The checks' controls by their column; the ZavOdivadaz edits have names of their own.
constexpr auto kUsuarioBD = u"edtUsuarioBD";
constexpr auto kSenhaBD = u"edtSenhaBD";
constexpr auto kBancoBD = u"edtBancoBD";

QString texto(const ConfiguracaoPdas &c, const char *coluna)
{
    return c.valores.value(QString::fromLatin1(coluna)).toString().trimmed();
}

} // namespace

QString SistemaAdmAfv()
{
    return u"Administração AFV"_s;
}

QString RotinaConfiguracaoPdas()
{
    return u"Configuração PDAs"_s;
}

QString RotinaContingenciaPdas()
{
    return u"Contingência PDAs"_s;
}

QString ChaveConfiguracaoPda()
{
    return u"P"_s;
}

const QList<ColunaConfigPdas> &ColunasConfigPdas()
{
    static const QList<ColunaConfigPdas> colunas{
        {"FTP_SINCRON", T::Texto, 40, "Ftp Sincronização", C::Edit, "grpFTP", {}, 0, true},
        {"USUARIO", T::Texto, 20, "Usuário FTP", C::Edit, "grpFTP", {}, 0, true},
        {"CONEXAO_PASSIVA", T::Flag, 0, "Conexão FTP Passiva", C::SimNao, "grpFTP"},
        {"URL_WEBService1", T::Texto, 180, "URL WebService 1", C::Edit, "tbsWSExternos"},
        {"URL_WEBService2", T::Texto, 180, "URL WebService 2", C::Edit, "tbsWSExternos"},
        {"URL_WEBService3", T::Texto, 180, "URL WebService 3", C::Edit, "tbsWSExternos"},
        {"ID_AUTENTICACAO_CLI", T::Texto, 8, "ID Autenticação", C::Edit, "tbsWSExternos"},
        {"URL_WEBSERVICE_INTERNO1", T::Texto, 180, "URL WebService 1", C::Edit, "tbsWSInternos"},
        {"URL_WEBSERVICE_INTERNO2", T::Texto, 180, "URL WebService 2", C::Edit, "tbsWSInternos"},
        {"URL_WEBSERVICE_INTERNO3", T::Texto, 180, "URL WebService 3", C::Edit, "tbsWSInternos"},
        {"HAB_WS_INTERNO_VOVIZAZEVU", T::Flag, 0,
         "Ativa WebServices Internos (Disponíveis para utilização apenas via VOVIzazevu)",
         C::Check, "tbsWSInternos"},
        {"HAB_CAPTURA_WEBSERVICE", T::Flag, 0,
         "Habilita Captura via WebService (Monitores - Captura)", C::Check, "grpWebServices"},
        {"ORIGEM_ARQUIVO", T::Texto, 80, "Diretório temporário criação (PDB - Distrib./Logs)",
         C::Edit, "grpArquivo"},
        {"INTERVALMSG", T::Inteiro, 0,
         "Intervalo Mensagem Alerta de Captura ou Intervalo de Captura Automática", C::Edit,
         "grpArquivo"},
        {"ARQUIVO_PDB", T::Texto, 200, "Diretório temporário criação (PDB - Captura)", C::Edit,
         "grpArquivo"},
        {"SINC_PROD_NEGZERADO", T::Flag, 0, "Distribui Produto com estoque zerado ou negativo",
         C::Check, "tbsParametros"},
        {"HAB_EXIBICAO_VBCOMERCIAL", T::Flag, 0, "Habilita a visualização da Verba Comercial",
         C::Check, "tbsParametros"},
        {"DESAB_CONF_PROM_CRIT_QTD", T::Flag, 0, "Desab. Conf. Promoção Critério Qtd. (/1000)",
         C::Check, "tbsParametros"},
        {"COD_PAGTO_CONTRA_PARTIDA_CRED", T::Inteiro, 0,
         "Cond. Pagto Contra-Partida\npara Bloqueio de Crédito", C::Pagamento, "tbsParametros"},
        // Hidden, as it has always been: the bonus orders' term is kept as it is.
        {"COD_PAGTO_BONIFIC", T::Inteiro, 0, "Cond. Pagto Bonificação", C::Nenhum},
        {"HAB_CPG_IGUAL_CAD_CLI", T::Flag, 0,
         "Capturar PD c/ Cond. Pagto. igual à especificada no cadastro do cliente", C::Check,
         "tbsParametros"},
        {"VERIF_PROD_DUPL_PDA", T::Flag, 0, "Bloqueia inclusão de itens duplicados na venda",
         C::Check, "tbsParametros"},
        {"CONSIDERA_VERBA_COMERCIAL_AFV", T::Flag, 0, "Verba Comercial Online", C::Check,
         "tbsParametros"},
        {"ABREV_PROD", T::Flag, 0, "Distribui abreviação do produto", C::Check,
         "tbsParametros"},
        {"PERC_VERBA_PADRAO", T::Decimal, 0, "Percentual de Verba (Flex) Padrão", C::Edit,
         "tbsParametros"},
        {"HAB_BLOQ_LIMITE_CRED", T::Flag, 0, "Habilita Bloqueio Limite Crédito", C::SimNao,
         "tbsParametros"},
        {"HAB_CAPTURA_FILIAL_PDR_PD_CLI", T::Flag, 0,
         "Capturar PD c/ Filial igual à especificada no cadastro do cliente(VED Arozudu)",
         C::Check, "tbsParametros"},
        {"FILIAL_HAB_REGESP_ICMSST", T::Inteiro, 0,
         "Filial Habilitada para Regime\nEspecial de ICMS ST", C::Filial, "tbsParametros"},
        {"HAB_CORTE_AUTOMATICO", T::Flag, 0, "Corte Automático de itens na Captura", C::Check,
         "tbsParametros"},
        {"OPCAO_CORTE_AUTOMATICO", T::Inteiro, 0, "Opção de Corte", C::Opcoes, "tbsParametros",
         {u"Cancela itens sem estoque"_s, u"Cancela itens com quantidade maior que estoque"_s}},
        {"GPS_COORDENADAS", T::Flag, 0,
         "Obrigatória obtenção da coordenada atual para o fechamento do pedido", C::Check,
         "tbsParametros"},
        {"INTEGRACAO_DUAL", T::Flag, 0, "Dual - ZUza", C::Check, "tbsDual"},
        {"COD_ENTIDADE_PDR_CAPTURA", T::Inteiro, 0, "Entidade Padrão", C::Entidade, "tbsDual"},
        {"SAP_APPSERVER", T::Texto, 150, "AppServer", C::Edit, "tbsSAP"},
        {"SAP_APPSERVERHOST", T::Texto, 100, "AppServer Host", C::Edit, "tbsSAP"},
        {"SAP_SYSTEMNUMBER", T::Texto, 5, "System Number", C::Edit, "tbsSAP"},
        {"SAP_SYSTEMID", T::Texto, 20, "System ID", C::Edit, "tbsSAP"},
        {"SAP_USER", T::Texto, 50, "User", C::Edit, "tbsSAP"},
        {"SAP_CLIENT", T::Texto, 50, "Client", C::Edit, "tbsSAP"},
        {"SAP_LANGUAGE", T::Texto, 50, "Language", C::Edit, "tbsSAP"},
        {"SAP_ROUTER_HOST", T::Texto, 80, "SAP Router Host", C::Edit, "tbsSAP"},
        {"SQLSERVER_SAPB1", T::Texto, 200, "Instância SQLServer", C::Edit, "tbsSAPB1"},
        {"LANGUAGE_SAPB1", T::Texto, 100, "Linguagem ", C::Lista, "tbsSAPB1", linguasSapB1()},
        {"SQLSERVERTYPE_SAPB1", T::Texto, 100, "Tipo SQLServer", C::Lista, "tbsSAPB1",
         {u"HANA"_s, u"MSSQL"_s, u"MSSQL2005"_s, u"MSSQL2008"_s, u"MSSQL2012"_s,
          u"MSSQL2014"_s}},
        {"DBUSER_SAPB1", T::Texto, 100, "SQLServer Usuário", C::Edit, "tbsSAPB1"},
        {"EMPDB_SAPB1", T::Texto, 100, "Nome Database Empresa", C::Edit, "tbsSAPB1"},
        {"EMPUSER_SAPB1", T::Texto, 100, "Usuário Empresa", C::Edit, "tbsSAPB1"},
        {"LICENSESERVER_SAPB1", T::Texto, 200, "Servidor de Licenças", C::Edit, "tbsSAPB1"},
        {"BD_DATASOURCE", T::Texto, 100, "DataSource", C::Edit, "tbsConexaoBD", {}, 0, true},
        {"TIMER_REFRESH_AUTO", T::Inteiro, 0, "Tempo para Refresh Automático (em segundos)",
         C::Edit, "tbsParamServAuto"},
        {"HAB_DISTRIBUICAO_EM_MEMORIA", T::Flag, 0, "Habilita distribuição em memória",
         C::Check, "tbsParamServAuto"},
        {"HAB_CAPTURA_EM_MEMORIA", T::Flag, 0, "Habilita captura em memória", C::Check,
         "tbsParamServAuto"},
        {"PERC_DEB_COMISSAO", T::Decimal, 0, "Porcentagem de débito da Comissão acima da padrão",
         C::Edit, "grpIntegracaoSAP"},
        {"QTD_PRODUTOS_LISTA", T::Inteiro, 0, "Qtd. Itens Lista de Produtos :", C::Edit,
         "tbsPerfilPDA"},
        {"QTD_CLIENTES_LISTA", T::Inteiro, 0, "Qtd. Itens Lista de Clientes :", C::Edit,
         "tbsPerfilPDA"},
        {"QTD_DIAS_LIMPEZA", T::Inteiro, 0, "Limpeza Automática a cada :", C::Opcoes,
         "tbsPerfilPDA", diasLimpeza(), 2},
        {"HAB_QTD_ULTCOMPRAS", T::Inteiro, 0, "Utilizar Qtd. Últ. Compras?", C::NaoSim01,
         "tbsPerfilPDA"},
        {"HAB_PESQ_PROD", T::Inteiro, 0, "Mantém Pesquisa de Produtos?", C::NaoSim01,
         "tbsPerfilPDA"},
        {"HAB_CAPTACAO_RAP", T::Inteiro, 0, "Habilita Captação Rápida :", C::NaoSim01,
         "tbsPerfilPDA"},
        {"INTERVALO_CAP_GPSTRACKER", T::Inteiro, 0, "Intervalo de Captura GPS", C::Nenhum},
    };
    return colunas;
}

QString DesembaralhaConfigPda(const QString &guardado)
{
    if (guardado.trimmed().isEmpty() || !guardado.startsWith(ChaveConfiguracaoPda()))
        return guardado.trimmed();
    return CriptografaTexto(guardado, u"D"_s, ChaveConfiguracaoPda());
}

const QStringList &ColunasSeladasConfigPdas()
{
    static const QStringList c{u"SENHA"_s, u"SAP_PASSWORD"_s, u"DBPASSWORD_SAPB1"_s,
                               u"EMPPASSWORD_SAPB1"_s, u"BD_STRINGCONEXAO"_s};
    return c;
}

namespace {

QString selado(const QSqlRecord &r, const char *coluna)
{
    const QVariant v = r.value(QString::fromLatin1(coluna));
    return v.isNull() ? QString() : v.toString();
}


// A secret stored by an older version (scrambled, or in the clear) sealed in its place.
void converteSegredo(db::Database &db, int company, const QString &coluna, const QString &guardado,
                     bool embaralhado)
{
    if (guardado.isEmpty() || SecretStore::isSealed(guardado))
        return;
    const auto grava = [&](const QString &novo) {
        db::Transaction tx(db);
        db.exec(u"UPDATE PDAS_CONFIG SET "_s + coluna + u" = ? WHERE COD_EMP = ? AND "_s +
                    coluna + u" = ?"_s,
                {novo, company, guardado});
        tx.commit();
    };
    if (embaralhado)
        db::revealCredential(db, guardado, grava);
    else
        db::revealClearCredential(db, guardado, grava);
}

// The three parts of the ZavOdivadaz connection, each sealed on its own.
QStringList partesConexao(const QString &guardada)
{
    QStringList partes = guardada.split(u';');
    for (QString &p : partes)
        p = p.trimmed();
    while (partes.size() < 3)
        partes << QString();
    return partes.mid(0, 3);
}

void converteConexao(db::Database &db, int company, const QString &guardada)
{
    const QStringList partes = partesConexao(guardada);
    if (guardada.trimmed().isEmpty() ||
        std::all_of(partes.begin(), partes.end(),
                    [](const QString &p) { return p.isEmpty() || SecretStore::isSealed(p); }))
        return;
    QStringList novas;
    try {
        for (const QString &p : partes)
            novas << (p.isEmpty() || SecretStore::isSealed(p) ? p : db::sealCredential(db, p));
    } catch (const Error &) {
        return; // no key here: the parts stay until a workstation with it reads them
    }
    db::Transaction tx(db);
    db.exec(u"UPDATE PDAS_CONFIG SET BD_STRINGCONEXAO = ? WHERE COD_EMP = ?"
            " AND BD_STRINGCONEXAO = ?"_s,
            {novas.join(u';'), company, guardada});
    tx.commit();
}

SegredosGuardados guardadosDe(const QSqlRecord &r)
{
    const auto tem = [&r](const char *c) { return !selado(r, c).trimmed().isEmpty(); };
    return {tem("SENHA"), tem("SAP_PASSWORD"), tem("DBPASSWORD_SAPB1"), tem("EMPPASSWORD_SAPB1"),
            tem("BD_STRINGCONEXAO")};
}

void converteSegredos(db::Database &db, int company, const QSqlRecord &r)
{
    converteSegredo(db, company, u"SENHA"_s, selado(r, "SENHA"), true);
    for (const char *c : {"SAP_PASSWORD", "DBPASSWORD_SAPB1", "EMPPASSWORD_SAPB1"})
        converteSegredo(db, company, QString::fromLatin1(c), selado(r, c), false);
    converteConexao(db, company, selado(r, "BD_STRINGCONEXAO"));
}

// The handhelds' login passwords older versions kept readable, sealed in their place.
void converteSenhasPdas(db::Database &db, int company)
{
    QSqlQuery q = db.exec(u"SELECT ID_PDA, SENHA_PDA FROM PDAS_PDA WHERE COD_EMP = ?"
                          " AND SENHA_PDA IS NOT NULL AND SENHA_PDA <> ''"_s,
                          {company});
    QList<std::pair<QString, QString>> antigas;
    while (q.next())
        if (!SecretStore::isSealed(q.value(1).toString()))
            antigas.append({q.value(0).toString(), q.value(1).toString()});
    q.finish();
    for (const auto &antiga : antigas) {
        const QString pda = antiga.first;
        const QString guardada = antiga.second;
        db::revealClearCredential(db, guardada, [&](const QString &novo) {
            db::Transaction tx(db);
            db.exec(u"UPDATE PDAS_PDA SET SENHA_PDA = ? WHERE COD_EMP = ? AND ID_PDA = ?"
                    " AND SENHA_PDA = ?"_s,
                    {novo, company, pda, guardada});
            tx.commit();
        });
    }
}

int habTipoBonificacao(db::Database &db)
{
    return db.scalar(u"SELECT HAB_TIPO_BONIFICACAO FROM VD_PARAMETRO LIMIT 1"_s).toInt();
}

} // namespace

ConfiguracaoPdasLida LeConfiguracaoPdas(db::Database &db, int company)
{
    ConfiguracaoPdasLida lida;
    lida.habTipoBonificacao = habTipoBonificacao(db);
    QSqlQuery q = db.exec(u"SELECT * FROM PDAS_CONFIG WHERE COD_EMP = ?"_s, {company});
    if (!q.next())
        return lida;
    const QSqlRecord r = q.record();
    q.finish();
    lida.existe = true;
    for (const ColunaConfigPdas &c : ColunasConfigPdas()) {
        const QString nome = QString::fromLatin1(c.nome);
        QVariant v = r.value(nome);
        if (nome == u"FTP_SINCRON"_s || nome == u"USUARIO"_s)
            v = DesembaralhaConfigPda(v.toString());
        lida.valores.insert(nome, v);
    }
    lida.guardados = guardadosDe(r);
    converteSegredos(db, company, r);
    converteSenhasPdas(db, company);
    return lida;
}

namespace {

ChecagemConfigPdas falha(const QString &mensagem, const QString &campo, const QString &pagina)
{
    ChecagemConfigPdas c;
    c.mensagem = mensagem;
    c.campo = campo;
    c.pagina = pagina;
    return c;
}

// The failure, keeping the notices shown before it.
void falhaEm(ChecagemConfigPdas &r, const QString &mensagem, const QString &campo,
             const QString &pagina)
{
    r.mensagem = mensagem;
    r.campo = campo;
    r.pagina = pagina;
}

// The ZavOdivadaz connection (checks 6 to 8): a stored one is kept unless all three parts are
// typed again; parts typed without a stored one must come all three.
bool checaConexaoBD(const ConfiguracaoPdas &c, bool guardada, ChecagemConfigPdas &r)
{
    const SegredosConfigPdas &s = c.segredos;
    const QList<std::pair<QString, QString>> partes{
        {s.usuarioBD.trimmed(), u"Usuário deve ser informado! "_s},
        {s.senhaBD.trimmed(), u"Senha deve ser informada! "_s},
        {s.bancoBD.trimmed(), u"Nome do Banco de Dados deve ser informado! "_s}};
    const QStringList campos{QString::fromUtf16(kUsuarioBD), QString::fromUtf16(kSenhaBD),
                             QString::fromUtf16(kBancoBD)};
    int primeiraVazia = -1;
    bool alguma = false;
    for (int i = 0; i < 3; ++i) {
        if (partes[i].first.isEmpty() && primeiraVazia < 0)
            primeiraVazia = i;
        alguma = alguma || !partes[i].first.isEmpty();
    }
    const bool todas = primeiraVazia < 0;
    const bool dataSource = !texto(c, "BD_DATASOURCE").isEmpty();
    const QString pagina = u"tbsConexaoBD"_s;
    if (dataSource && guardada && alguma && !todas) {
        falhaEm(r, partes[primeiraVazia].second, campos[primeiraVazia], pagina);
        return false;
    }
    if (dataSource && !guardada) {
        if (!todas) {
            falhaEm(r, u"String de conexão deve ser informada! "_s, campos[primeiraVazia],
                    pagina);
            return false;
        }
        // The string is built from the three parts when saving.
        r.avisos << u"String de conexão deve ser informada! "_s;
    }
    if (!dataSource && (guardada || todas)) {
        falhaEm(r, u"DataSource deve ser informado! "_s, u"BD_DATASOURCE"_s, pagina);
        return false;
    }
    return true;
}

bool checaSapB1(const ConfiguracaoPdas &c, const SegredosGuardados &g, ChecagemConfigPdas &r)
{
    const QString dbSenha =
        !c.segredos.dbPasswordSapB1.trimmed().isEmpty() || g.dbPasswordSapB1 ? u"*"_s : QString();
    const QString empSenha =
        !c.segredos.empPasswordSapB1.trimmed().isEmpty() || g.empPasswordSapB1 ? u"*"_s
                                                                                : QString();
    const QList<std::tuple<QString, const char *, QString>> campos{
        {texto(c, "SQLSERVER_SAPB1"), "SQLSERVER_SAPB1", u"Informe o Nome da Instância SQLServer SAP B1!"_s},
        {texto(c, "LANGUAGE_SAPB1"), "LANGUAGE_SAPB1", u"Informe a Linguagem SAP B1!"_s},
        {texto(c, "SQLSERVERTYPE_SAPB1"), "SQLSERVERTYPE_SAPB1", u"Informe o Tipo SQLServer SAP B1!"_s},
        {texto(c, "DBUSER_SAPB1"), "DBUSER_SAPB1", u"Informe o Usuário SQLServer SAP B1!"_s},
        {dbSenha, "DBPASSWORD_SAPB1", u"Informe a Senha SQLServer SAP B1!"_s},
        {texto(c, "EMPDB_SAPB1"), "EMPDB_SAPB1", u"Informe o DataBase da Empresa SAP B1!"_s},
        {texto(c, "EMPUSER_SAPB1"), "EMPUSER_SAPB1", u"Informe o Usuário Empresa SAP B1!"_s},
        {empSenha, "EMPPASSWORD_SAPB1", u"Informe a Senha Empresa SAP B1!"_s},
        {texto(c, "LICENSESERVER_SAPB1"), "LICENSESERVER_SAPB1",
         u"Informe o Servidor de Licenças SAP B1!"_s}};
    if (std::all_of(campos.begin(), campos.end(),
                    [](const auto &f) { return std::get<0>(f).isEmpty(); }))
        return true;
    for (const auto &[valor, coluna, mensagem] : campos)
        if (valor.isEmpty()) {
            falhaEm(r, mensagem, QString::fromLatin1(coluna), u"tbsSAPB1"_s);
            return false;
        }
    return true;
}

} // namespace

ChecagemConfigPdas ValidaConfiguracao(const ConfiguracaoPdas &c, const SegredosGuardados &g)
{
    const QString conexao = u"tbsConexao"_s;
    if (texto(c, "USUARIO").isEmpty())
        return falha(u"Informe o Usuário"_s, u"USUARIO"_s, conexao);
    if (c.segredos.senhaFtp.trimmed().isEmpty() && !g.senhaFtp)
        return falha(u"Informe a Senha"_s, u"SENHA"_s, conexao);
    if (texto(c, "FTP_SINCRON").isEmpty())
        return falha(u"Informe o Ftp de Sincronização"_s, u"FTP_SINCRON"_s, conexao);
    if (texto(c, "ORIGEM_ARQUIVO").isEmpty())
        return falha(u"Informe o Diretório Temporário do (PDB)"_s, u"ORIGEM_ARQUIVO"_s, conexao);
    // The folders are this system's, relative under the home folder: a drive letter or a share
    // typed on Windows is refused here, naming its setting, before anything is written.
    for (const char *pasta : {"ORIGEM_ARQUIVO", "ARQUIVO_PDB"}) {
        try {
            PastaGravada(texto(c, pasta),
                         QString::fromLatin1(pasta) + u" ("_s + RotinaConfiguracaoPdas() + u")"_s);
        } catch (const Error &e) {
            return falha(e.message(), QString::fromLatin1(pasta), conexao);
        }
    }
    const QString id = texto(c, "ID_AUTENTICACAO_CLI");
    if (!id.isEmpty() && id.size() != 8)
        return falha(u"ID de Autenticação deve ter 8 caracteres."_s, u"ID_AUTENTICACAO_CLI"_s,
                     conexao);
    ChecagemConfigPdas r;
    if (!checaConexaoBD(c, g.conexaoBD, r))
        return r;
    const int intervalo = c.valores.value(u"INTERVALMSG"_s).toInt();
    if (intervalo != 0 && intervalo < 60000)
        falhaEm(r, u"Intervalo deve ter pelo menos 60000, equivalente à 1 minuto."_s,
                u"INTERVALMSG"_s, conexao);
    else
        checaSapB1(c, g, r);
    return r;
}

namespace {

void cabe(const QString &valor, int largura, const QString &rotulo)
{
    if (valor.size() > largura)
        throw Error(u"O campo %1 aceita no máximo %2 caracteres."_s.arg(rotulo).arg(largura));
}

QVariant valorDaColuna(const ColunaConfigPdas &c, const QVariant &v)
{
    const QString nome = QString::fromLatin1(c.nome);
    switch (c.tipo) {
    case T::Texto: {
        const QString t = v.toString().trimmed();
        cabe(t, c.largura, QString::fromUtf8(c.rotulo).replace(u'\n', u' '));
        if (nome == u"FTP_SINCRON"_s || nome == u"USUARIO"_s)
            return t.isEmpty() ? QVariant() : CriptografaTexto(t, u"E"_s, ChaveConfiguracaoPda());
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    case T::Flag:
        return v.toString() == u"S"_s ? u"S"_s : u"N"_s;
    case T::Inteiro:
        return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant() : QVariant(v.toInt());
    case T::Decimal:
        return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant()
                                                              : QVariant(v.toDouble());
    }
    return {};
}

struct Segredo {
    const char *coluna;
    QString SegredosConfigPdas::*campo;
    int largura;
    const char *rotulo;
};
constexpr Segredo segredos[] = {
    {"SENHA", &SegredosConfigPdas::senhaFtp, 20, "Senha FTP"},
    {"SAP_PASSWORD", &SegredosConfigPdas::sapPassword, 50, "Password"},
    {"DBPASSWORD_SAPB1", &SegredosConfigPdas::dbPasswordSapB1, 100, "SQLServer Senha"},
    {"EMPPASSWORD_SAPB1", &SegredosConfigPdas::empPasswordSapB1, 100, "Senha Empresa"},
};

// Columns and values of the row: every configuration column, each secret typed again sealed
// (one left empty keeps the stored one).
void colunasDaGravacao(db::Database &db, const ConfiguracaoPdas &config, QStringList &colunas,
                       QVariantList &valores)
{
    for (const ColunaConfigPdas &c : ColunasConfigPdas()) {
        colunas << QString::fromLatin1(c.nome);
        valores << valorDaColuna(c, config.valores.value(QString::fromLatin1(c.nome)));
    }
    for (const Segredo &s : segredos) {
        const QString typed = (config.segredos.*(s.campo)).trimmed();
        if (typed.isEmpty())
            continue;
        cabe(typed, s.largura, QString::fromUtf8(s.rotulo));
        colunas << QString::fromLatin1(s.coluna);
        valores << db::sealCredential(db, typed);
    }
    const SegredosConfigPdas &z = config.segredos;
    const QStringList partes{z.usuarioBD.trimmed(), z.senhaBD.trimmed(), z.bancoBD.trimmed()};
    if (std::none_of(partes.begin(), partes.end(), [](const QString &p) { return p.isEmpty(); })) {
        cabe(partes.join(u';'), 100, u"String Conexão"_s);
        QStringList seladas;
        for (const QString &p : partes)
            seladas << db::sealCredential(db, p);
        colunas << u"BD_STRINGCONEXAO"_s;
        valores << seladas.join(u';');
    }
}

void gravaLinha(db::Database &db, int company, bool existe, QStringList colunas,
                QVariantList valores)
{
    if (existe) {
        QStringList sets;
        for (const QString &c : colunas)
            sets << c + u" = ?"_s;
        valores << company;
        db.exec(u"UPDATE PDAS_CONFIG SET "_s + sets.join(u", "_s) + u" WHERE COD_EMP = ?"_s,
                valores);
        return;
    }
    const int corte = int(colunas.indexOf(u"OPCAO_CORTE_AUTOMATICO"_s));
    if (corte >= 0 && valores[corte].isNull())
        valores[corte] = 0;
    colunas.prepend(u"COD_EMP"_s);
    valores.prepend(company);
    db.exec(u"INSERT INTO PDAS_CONFIG ("_s + colunas.join(u", "_s) + u") VALUES ("_s +
                QStringList(colunas.size(), u"?"_s).join(u", "_s) + u")"_s,
            valores);
}

// Every reader takes the sales parameters as one row: the configuration edits it, and writes
// one only when the table has none.
void gravaParametroVenda(db::Database &db, int habTipoBonificacao)
{
    QSqlQuery q =
        db.exec(u"UPDATE VD_PARAMETRO SET HAB_TIPO_BONIFICACAO = ?"_s, {habTipoBonificacao});
    if (q.numRowsAffected() == 0)
        db.exec(u"INSERT INTO VD_PARAMETRO (HAB_TIPO_BONIFICACAO) VALUES (?)"_s,
                {habTipoBonificacao});
}

SegredosGuardados guardadosNoBanco(db::Database &db, int company, bool &existe)
{
    QSqlQuery q = db.exec(u"SELECT SENHA, SAP_PASSWORD, DBPASSWORD_SAPB1, EMPPASSWORD_SAPB1,"
                          " BD_STRINGCONEXAO FROM PDAS_CONFIG WHERE COD_EMP = ?"_s,
                          {company});
    existe = q.next();
    return existe ? guardadosDe(q.record()) : SegredosGuardados{};
}

} // namespace

namespace {

void gravaNaTransacao(db::Database &db, int company, int user, const ConfiguracaoPdas &config,
                      db::Dataset *tiposPermitidos)
{
    db::Transaction tx(db);
    bool existe = false;
    const SegredosGuardados guardados = guardadosNoBanco(db, company, existe);
    app::exigeDireitoRotina(db, company, user, SistemaAdmAfv(), RotinaConfiguracaoPdas(),
                            existe ? app::Direito::Alterar : app::Direito::Incluir);
    const ChecagemConfigPdas checagem = ValidaConfiguracao(config, guardados);
    if (!checagem.ok())
        throw Error(checagem.mensagem);
    QStringList colunas;
    QVariantList valores;
    colunasDaGravacao(db, config, colunas, valores);
    gravaLinha(db, company, existe, colunas, valores);
    gravaParametroVenda(db, config.habTipoBonificacao);
    if (tiposPermitidos && tiposPermitidos->UpdatesPending())
        tiposPermitidos->ApplyUpdates();
    tx.commit();
}

} // namespace

void GravaConfiguracaoPdas(db::Database &db, int company, int user, const ConfiguracaoPdas &config,
                           db::Dataset *tiposPermitidos)
{
    // A failed save gives the list its pending rows back, so the save can run again.
    const std::shared_ptr<const db::Dataset::Image> imagem =
        tiposPermitidos ? tiposPermitidos->TakeImage() : nullptr;
    try {
        gravaNaTransacao(db, company, user, config, tiposPermitidos);
    } catch (...) {
        if (imagem)
            tiposPermitidos->RestoreImage(*imagem);
        throw;
    }
}


void ExcluiConfiguracaoPdas(db::Database &db, int company, int user)
{
    db::Transaction tx(db);
    app::exigeDireitoRotina(db, company, user, SistemaAdmAfv(), RotinaConfiguracaoPdas(),
                            app::Direito::Excluir);
    db.exec(u"DELETE FROM PDAS_CONFIG WHERE COD_EMP = ?"_s, {company});
    tx.commit();
}

namespace {

QList<ItemListaPdas> itens(const db::RowSet &rows,
                          const std::function<QString(int)> &texto, const char *codigo)
{
    QList<ItemListaPdas> l;
    for (qsizetype i = 0; i < rows.size(); ++i)
        l.append({rows.value(i, QString::fromLatin1(codigo)), texto(int(i))});
    return l;
}

} // namespace

QList<ItemListaPdas> ListaPagamentosPdas(db::Database &db, int company)
{
    const db::RowSet rows =
        app::LookupQuery(u"SELECT COD_PAGTO, DESCRICAO FROM TCPG"_s)
            .where(u"COD_EMP = ?"_s, {company})
            .orderBy(u"DESCRICAO"_s)
            .open(db);
    return itens(rows, [&rows](int i) { return rows.value(i, u"DESCRICAO"_s).toString(); },
                 "COD_PAGTO");
}

QList<ItemListaPdas> ListaFiliaisRegimeEspecial(db::Database &db, int company)
{
    const db::RowSet rows =
        app::LookupQuery(u"SELECT COD_DIV, COD_DIV_INTEGRACAO, RAZAO_SOCIAL FROM TDIVISAO"_s)
            .where(u"COD_EMP = ?"_s, {company})
            .orderBy(u"COD_DIV"_s)
            .open(db);
    return itens(rows,
                 [&rows](int i) {
                     const QString integracao =
                         rows.value(i, u"COD_DIV_INTEGRACAO"_s).toString().trimmed();
                     const QString nome = rows.value(i, u"RAZAO_SOCIAL"_s).toString();
                     return integracao.isEmpty() ? nome : integracao + u" - "_s + nome;
                 },
                 "COD_DIV");
}

QList<ItemListaPdas> ListaEntidadesCaptura(db::Database &db, int company, int user)
{
    // The current company's branches only, the user's visible branches when he has them.
    app::LookupQuery q(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO"_s);
    q.where(u"COD_EMP = ?"_s, {company});
    const app::LookupScope scope = app::lookupScope(db, company, user);
    if (app::trimmedFlag(scope.habVisFil) == u"S"_s)
        app::restrictToVisibleBranches(q, u"COD_DIV"_s, scope);
    const db::RowSet rows = q.orderBy(u"COD_DIV"_s).open(db);
    return itens(rows,
                 [&rows](int i) {
                     return app::codeItem(rows.value(i, u"COD_DIV"_s).toString(),
                                          rows.value(i, u"RAZAO_SOCIAL"_s).toString());
                 },
                 "COD_DIV");
}

QList<ItemListaPdas> ListaTiposBonificacao(db::Database &db, int company)
{
    const db::RowSet rows =
        app::LookupQuery(u"SELECT COD_TIPO_OP, DESCRICAO FROM VD_TIPOMOVTO"_s)
            .where(u"COD_EMP = ? AND ATIVO = 'S'"_s, {company})
            .orderBy(u"COD_TIPO_OP"_s)
            .open(db);
    QList<ItemListaPdas> l{{0, u"0-NENHUM"_s}};
    l << itens(rows,
               [&rows](int i) {
                   return app::codeItem(rows.value(i, u"COD_TIPO_OP"_s).toString(),
                                        rows.value(i, u"DESCRICAO"_s).toString());
               },
               "COD_TIPO_OP");
    return l;
}

CodigosContingencia CodigosContingenciaPda(const QByteArray &chave, QDate data)
{
    if (sodium_init() < 0 || chave.size() != crypto_auth_KEYBYTES)
        throw Error(u"Chave de contingência inválida."_s);
    const QByteArray dia = data.toString(u"yyyy-MM-dd"_s).toLatin1();
    unsigned char mac[crypto_auth_BYTES];
    crypto_auth(mac, reinterpret_cast<const unsigned char *>(dia.constData()),
                static_cast<unsigned long long>(dia.size()),
                reinterpret_cast<const unsigned char *>(chave.constData()));
    const auto numero = [&mac](int from) {
        quint32 n = 0;
        for (int i = from; i < from + 4; ++i)
            n = (n << 8) | mac[i];
        return int(n % 10000);
    };
    return {numero(0), numero(4)};
}

CodigosContingencia CodigosContingenciaPda(db::Database &db, QDate data)
{
    return CodigosContingenciaPda(
        db::installationSecrets(db).derivedKey(u"contingência dos PDAs"_s), data);
}

QString TextoContingencia(const CodigosContingencia &codigos)
{
    return u"Informe em caso de contingência: \r\rSenha 1: %1\rSenha 2: %2\r"_s
        .arg(codigos.senha1)
        .arg(codigos.senha2);
}

bool PodeVerContingencia(db::Database &db, int company, int user)
{
    return app::DireitosPorRotina(db, user, company, SistemaAdmAfv(), RotinaContingenciaPdas())
        .alterar;
}

} // namespace tarvo::salesforce
