#include "sales/cadastro_cliente.h"

#include "framework/app/audit_log.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "sales/contatos_cliente.h"
#include "sales/coordenadas_cliente.h"
#include "sales/pedidos_ecommerce.h"
#include "sales/regras_cliente.h"

#include <QSqlQuery>

#include <cmath>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

const QString principal = u"Principal"_s;
const QString comercial = u"Comercial"_s;
const QString credito = u"Crédito"_s;
const QString fiscal = u"Fiscal"_s;
const QString logistica = u"Logística"_s;

QString texto(const QVariantMap &m, const char *coluna)
{
    return m.value(QString::fromLatin1(coluna)).toString().trimmed();
}

int inteiro(const QVariantMap &m, const char *coluna)
{
    return m.value(QString::fromLatin1(coluna)).toInt();
}

RecusaCliente recusa(const QString &mensagem, const QString &pagina, const char *campo,
                     const QString &tipo = u"I"_s)
{
    return {mensagem, tipo, pagina, QString::fromLatin1(campo)};
}

// Shows the refusal's message (when it has one) and hands it on.
std::optional<RecusaCliente> mostra(RecusaCliente r)
{
    if (!r.mensagem.isEmpty())
        MensagemSistema(r.mensagem, r.tipo);
    return r;
}

QVariantMap emMaiusculas(const QVariantMap &m)
{
    QVariantMap out;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        out.insert(it.key().toUpper(), it.value());
    return out;
}

bool vazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// Two column values compare equal as the screens show them: null and empty alike, numbers by
// value, dates by day.
bool mesmoValor(const QVariant &a, const QVariant &b)
{
    if (vazio(a) || vazio(b))
        return vazio(a) && vazio(b);
    bool okA = false;
    bool okB = false;
    const double x = a.toString().trimmed().toDouble(&okA);
    const double y = b.toString().trimmed().toDouble(&okB);
    if (okA && okB)
        return std::abs(x - y) < 0.005;
    const QDate da = db::toDate(a);
    const QDate dbb = db::toDate(b);
    if (da.isValid() && dbb.isValid())
        return da == dbb;
    return a.toString().trimmed() == b.toString().trimmed();
}

// The audit image of the record when the window gave none: every column with its value.
QString imagemCompleta(const QVariantMap &cliente)
{
    QString image;
    for (auto it = cliente.cbegin(); it != cliente.cend(); ++it)
        if (!app::colunaSecreta(it.key()))
            image += it.key() + u": "_s + it.value().toString() + u'|';
    return image;
}

struct Achado {
    int codigo = 0;
    QString razao;
};

std::optional<Achado> outroNoEndereco(db::Database &db, int codigoProprio, const QString &cep,
                                      const QString &numero)
{
    QSqlQuery q =
        db.exec(u"SELECT C.COD_CLI, C.RAZAO_SOCIAL FROM TCLIENTES C WHERE C.COD_CLI <> ? AND"
                " ((C.CEP = ? AND C.NUMERO = ?) OR EXISTS (SELECT 1 FROM TCLIENTES_ENDERECOS E"
                " WHERE E.COD_EMP = C.COD_EMP AND E.COD_CLI = C.COD_CLI AND E.CEP = ? AND"
                " E.NUMERO = ?)) ORDER BY C.COD_EMP, C.COD_CLI LIMIT 1"_s,
                {codigoProprio, cep, numero, cep, numero});
    if (!q.next())
        return std::nullopt;
    return Achado{q.value(0).toInt(), q.value(1).toString().trimmed()};
}

// The credit columns may change only with the right; refused (nothing written) otherwise.
std::optional<RecusaCliente> confereCredito(db::Database &db, const CadastroCliente &c,
                                            const QVariantMap &cliente, const ContextoCliente &ctx)
{
    if (PodeAlterarCreditoCliente(db, ctx.company, ctx.user))
        return std::nullopt;
    QVariantMap gravado;
    if (c.novo) {
        // What New puts there.
        const QVariant padrao = db.scalar(
            u"SELECT PARVLRLIMCRDPDR FROM TPARAMETROS WHERE COD_EMP = ?"_s, {ctx.company});
        const bool comLimite = !vazio(padrao) && padrao.toDouble() != 0;
        gravado = {
            {u"ATIVO"_s, u"S"_s},
            {u"FLAG"_s, u"S"_s},
            {u"CLIVLRLIMCRD"_s, comLimite ? padrao : QVariant()},
            {u"CLIDATVLDLIMCRD"_s, comLimite ? QVariant(ctx.hoje.addDays(365)) : QVariant()}};
    } else {
        QSqlQuery q = db.exec(u"SELECT "_s + ColunasCreditoCliente().join(u", "_s) +
                                  u" FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                              {ctx.company, inteiro(cliente, "COD_CLI")});
        if (q.next())
            for (int i = 0; i < ColunasCreditoCliente().size(); ++i)
                gravado.insert(ColunasCreditoCliente().at(i), q.value(i));
    }
    for (auto it = gravado.cbegin(); it != gravado.cend(); ++it)
        if (cliente.contains(it.key()) && !mesmoValor(cliente.value(it.key()), it.value()))
            return recusa(u"Usuário sem permissão para alterar os dados de crédito do"
                          " cliente."_s,
                          credito, it.key().toLatin1().constData());
    return std::nullopt;
}

void gravaRegistro(db::Database &db, const QVariantMap &cliente, bool novo)
{
    const db::TableDef *tabela = db::findTable(u"TCLIENTES"_s);
    if (!tabela)
        throw Error(u"Tabela TCLIENTES não declarada."_s);
    QStringList colunas;
    QVariantList valores;
    for (const db::ColumnDef &col : tabela->columns) {
        if (!cliente.contains(col.name))
            continue;
        if (!novo && (col.name == "COD_EMP"_L1 || col.name == "COD_CLI"_L1))
            continue;
        colunas << col.name;
        valores << cliente.value(col.name);
    }
    if (novo) {
        db.exec(u"INSERT INTO TCLIENTES ("_s + colunas.join(u", "_s) + u") VALUES ("_s +
                    QStringList(colunas.size(), u"?"_s).join(u", "_s) + u")"_s,
                valores);
        return;
    }
    for (QString &c : colunas)
        c += u" = ?"_s;
    valores << cliente.value(u"COD_EMP"_s) << cliente.value(u"COD_CLI"_s);
    db.exec(u"UPDATE TCLIENTES SET "_s + colunas.join(u", "_s) +
                u" WHERE COD_EMP = ? AND COD_CLI = ?"_s,
            valores);
}

QVariant horaOuNulo(const QString &hora)
{
    return hora.trimmed().isEmpty() || hora == "  :  "_L1 ? QVariant() : QVariant(hora);
}

void gravaEnderecos(db::Database &db, int company, int codigo,
                    const QList<EnderecoCliente> &enderecos)
{
    db.exec(u"DELETE FROM TCLIENTES_ENDERECOS WHERE COD_EMP = ? AND COD_CLI = ?"_s,
            {company, codigo});
    for (const EnderecoCliente &e : enderecos)
        db.exec(u"INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO, APELIDO,"
                " ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CEP, UF, COD_CID, TIPO, PADRAO, ATIVO,"
                " TEMPO_SERVICO, HORARIO_ENTREGA_INI_1, HORARIO_ENTREGA_FIM_1,"
                " HORARIO_ENTREGA_INI_2, HORARIO_ENTREGA_FIM_2)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {company, codigo, e.codigo, e.apelido, e.endereco, e.numero, e.complemento,
                 e.bairro, e.cep, e.uf, e.cidade, e.tipo, e.padrao, e.ativo, e.tempoServico,
                 horaOuNulo(e.horarioIni1), horaOuNulo(e.horarioFim1), horaOuNulo(e.horarioIni2),
                 horaOuNulo(e.horarioFim2)});
}

void gravaContatos(db::Database &db, int company, int codigo, const QList<ContatoCliente> &contatos)
{
    db.exec(u"DELETE FROM TCLIENTES_CONTATOS_ADICIONAIS WHERE COD_EMP = ? AND COD_CLI = ?"_s,
            {company, codigo});
    int maior = 0;
    for (const ContatoCliente &c : contatos)
        if (!c.codigo.isNull())
            maior = std::max(maior, c.codigo.toInt());
    for (const ContatoCliente &c : contatos)
        db.exec(u"INSERT INTO TCLIENTES_CONTATOS_ADICIONAIS (COD_EMP, COD_CLI, COD_CONTATO, NOME,"
                " TELEFONE, EMAIL, COMERCIAL, FINANCEIRO, FISCAL, LOGIN_PRESTASHOP, ID_REF,"
                " ID_LOJA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {company, codigo, c.codigo.isNull() ? ++maior : c.codigo.toInt(), c.nome.toUpper(),
                 c.telefone.toUpper(), c.email.toLower(), c.comercial, c.financeiro, c.fiscal,
                 c.loginPrestashop, c.idRef, c.idLoja});
}

void gravaPosts(db::Database &db, int company, int codigo, const QList<PostCliente> &posts)
{
    // Every save numbers the whole list anew above the greatest number stored.
    const int maior = db.scalar(u"SELECT COALESCE(MAX(COD_MSG), 0) FROM TCLIENTES_RELACIONAMENTO"
                                " WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                                {company, codigo})
                          .toInt();
    db.exec(u"DELETE FROM TCLIENTES_RELACIONAMENTO WHERE COD_EMP = ? AND COD_CLI = ?"_s,
            {company, codigo});
    int numero = maior;
    for (const PostCliente &p : posts)
        db.exec(u"INSERT INTO TCLIENTES_RELACIONAMENTO (COD_EMP, COD_CLI, COD_MSG, USUARIO,"
                " DATAHORA, MSG, SISTEMA, NOME_USUARIO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {company, codigo, ++numero, p.usuario, p.dataHora, p.mensagem, p.sistema,
                 p.nomeUsuario.isEmpty() ? QVariant() : QVariant(p.nomeUsuario)});
}

void gravaLeis(db::Database &db, int company, int codigo, const QList<int> &leis)
{
    db.exec(u"DELETE FROM TCLIENTES_LEIS WHERE COD_EMP = ? AND COD_CLI = ?"_s, {company, codigo});
    QList<int> feitas;
    for (const int lei : leis) {
        if (feitas.contains(lei))
            continue;
        feitas << lei;
        db.exec(u"INSERT INTO TCLIENTES_LEIS (COD_EMP, COD_CLI, COD_LEI) VALUES (?, ?, ?)"_s,
                {company, codigo, lei});
    }
}

// The address change of the save: a main address other than the remembered one loses its
// coordinates, keeps its former text, and is geocoded (before any write).
void verificaAlteracaoEndereco(db::Database &db, CadastroCliente &c, QVariantMap &cliente,
                               const ContextoCliente &ctx, app::Geolocalizador *geolocalizador)
{
    if (TextoEnderecoCliente(cliente).trimmed() == c.enderecoLembrado.trimmed())
        return;
    cliente.insert(u"LATITUDE"_s, QVariant());
    cliente.insert(u"LONGITUDE"_s, QVariant());
    cliente.insert(u"END_ANTERIOR"_s, c.enderecoLembrado.trimmed().left(150));
    cliente.insert(u"MOT_ALTERACAO"_s, u"ALTERAÇÃO DE ENDEREÇO"_s);
    if (!geolocalizador)
        return;
    AutorCoordenadas autor{ctx.agora.toString(u"dd/MM/yyyy hh:mm:ss"_s), ctx.nome,
                           ctx.idAutenticacao};
    AtualizaCoordenadasCliente(db, *geolocalizador, ctx.company, cliente, autor, false);
}

} // namespace

const QStringList &ColunasCreditoCliente()
{
    static const QStringList colunas{u"ATIVO"_s,
                                     u"CPG"_s,
                                     u"FLAG"_s,
                                     u"CLIQTDTITVCDBLQ"_s,
                                     u"CLIQTDTITABEBLQ"_s,
                                     u"CLIDATVLDLIMCRD"_s,
                                     u"CLIVLRLIMCRD"_s};
    return colunas;
}

QString TextoEnderecoCliente(const QVariantMap &cliente)
{
    const QVariantMap c = emMaiusculas(cliente);
    return texto(c, "ENDERECO") + u", "_s + texto(c, "NUMERO") + u" CEP:"_s + texto(c, "CEP") +
           u" Cód.Cidade: "_s + c.value(u"CIDADE"_s).toString() + u" UF: "_s + texto(c, "UF");
}

std::optional<RecusaCliente> ValidaCNPJCPF(db::Database &db, int company, QVariantMap &cliente,
                                           bool &aceito)
{
    const QString digitos = RetiraPontuacao(texto(cliente, "CNPJ")).trimmed();
    const SituacaoDocumento situacao = ConfereCNPJCPF(digitos);
    if (situacao == SituacaoDocumento::Vazio)
        return std::nullopt;
    if (situacao != SituacaoDocumento::Valido)
        return mostra(recusa(MensagemDocumento(situacao), principal, "CNPJ", u"E"_s));
    cliente.insert(u"CNPJ"_s, digitos);
    cliente.insert(u"PESSOA_FJ"_s, DefinirTipoPessoa(digitos));
    if (digitos.size() < 12 && texto(cliente, "IE").isEmpty())
        cliente.insert(u"IE"_s, u"ISENTO"_s);
    const auto outro = ClienteComMesmoDocumento(db, company, digitos, inteiro(cliente, "COD_CLI"));
    if (!outro)
        return std::nullopt;
    aceito = ConfirmacaoSistema(
        MensagemDocumentoDuplicado(*outro) + u" . Deseja prosseguir mesmo assim? "_s, u"N"_s);
    if (aceito)
        return std::nullopt;
    return recusa({}, principal, "CNPJ");
}

std::optional<RecusaCliente> ValidaCamposCliente(const QVariantMap &entrada)
{
    const QVariantMap c = emMaiusculas(entrada);
    if (texto(c, "RAZAO_SOCIAL").isEmpty())
        return mostra(recusa(u"Informe a Razão Social!"_s, principal, "RAZAO_SOCIAL"));
    if (texto(c, "NOME_FANTASIA").isEmpty())
        return mostra(recusa(u"Informe o Nome Fantasia!"_s, principal, "NOME_FANTASIA"));
    if (texto(c, "CNPJ").isEmpty())
        return mostra(recusa(u"Informe o CNPJ/CPF!"_s, principal, "CNPJ"));
    if (texto(c, "IE").isEmpty() && texto(c, "PESSOA_FJ") == "J"_L1)
        return mostra(recusa(u"Informe a Inscrição Estadual/RG!"_s, principal, "IE"));
    if (texto(c, "ENDERECO").isEmpty())
        return mostra(recusa(u"Informe o endereço!"_s, principal, "ENDERECO"));
    if (texto(c, "NUMERO").isEmpty())
        return mostra(recusa(u"Informe o número!"_s, principal, "NUMERO"));
    if (texto(c, "CEP").isEmpty())
        return mostra(recusa(u"Informe o CEP!"_s, principal, "CEP"));
    if (inteiro(c, "CIDADE") <= 0)
        return mostra(recusa(u"Informe a cidade!"_s, principal, "CIDADE"));
    const int v1 = inteiro(c, "VENDEDOR");
    const int v2 = inteiro(c, "VENDEDOR2");
    const int v3 = inteiro(c, "VENDEDOR3");
    if (v1 <= 0)
        return mostra(recusa(u"Informe o vendedor!"_s, comercial, "VENDEDOR"));
    const QString diferentes = u"Os vendedores devem ser diferentes!"_s;
    if (v2 > 0 && v2 == v1)
        return mostra(recusa(diferentes, comercial, "VENDEDOR2"));
    if (v3 > 0 && (v3 == v2 || v3 == v1))
        return mostra(recusa(diferentes, comercial, "VENDEDOR3"));
    if (inteiro(c, "CPG") <= 0)
        return mostra(recusa(u"Informe a condição de pagamento!"_s, credito, "CPG"));
    if (const QString erro = ValidaTipoVendaCfop(c.value(u"TIPO_VENDA"_s), c.value(u"CFOP"_s));
        !erro.isEmpty())
        return mostra(recusa(erro, fiscal, "CFOP"));
    if (texto(c, "FLAG") == "S"_L1) {
        const QVariant limite = c.value(u"CLIVLRLIMCRD"_s);
        const QDate validade = db::toDate(c.value(u"CLIDATVLDLIMCRD"_s));
        const bool semLimite = vazio(limite);
        if (!(semLimite && !validade.isValid())) {
            if (semLimite)
                return mostra(recusa(u"Valor do limite de crédito deve ser informado!"_s, credito,
                                     "CLIVLRLIMCRD", u"E"_s));
            if (TextoParaValor(limite.toString().replace(u'.', u',')) == 0)
                return mostra(recusa(u"Valor do limite de crédito deve ser maior que zero!"_s,
                                     credito, "CLIVLRLIMCRD", u"E"_s));
            if (!validade.isValid())
                return mostra(recusa(u"Data de validade do limite de crédito deve ser informada!"_s,
                                     credito, "CLIDATVLDLIMCRD"));
        }
    }
    const auto hora = [&c](int i) {
        return c.value(u"HORARIO_ENTREGA_"_s + QString::number(i)).toString();
    };
    if (IntervaloIncompleto(hora(1), hora(2)))
        return mostra(
            recusa(u"Complete o 1º Intervalo de Entrega!"_s, logistica, "HORARIO_ENTREGA_1"));
    if (IntervaloIncompleto(hora(3), hora(4)))
        return mostra(
            recusa(u"Complete o 2º Intervalo de Entrega!"_s, logistica, "HORARIO_ENTREGA_3"));
    const qint64 suframa = c.value(u"INSCRICAO_SUFRAMA"_s).toLongLong();
    if (suframa > 0) {
        const auto digitos = QString::number(suframa).size();
        if (digitos != 8 && digitos != 9)
            return mostra(recusa(u"Inscrição SUFRAMA deve possuir 8 ou 9 dígitos!"_s, fiscal,
                                 "INSCRICAO_SUFRAMA"));
    }
    return std::nullopt;
}

std::optional<RecusaCliente> ValidaIE(const QVariantMap &cliente)
{
    const QString ie = RetiraPontuacao(texto(cliente, "IE")).trimmed();
    if (ValidaInscricaoEstadual(ie, texto(cliente, "UF")))
        return std::nullopt;
    if (ConfirmacaoSistema(u"Inscrição estadual inválida! Deseja continuar?"_s, u"N"_s))
        return std::nullopt;
    return recusa({}, principal, "IE");
}

std::optional<RecusaCliente> VerificaEnderecoDuplicado(db::Database &db, int company,
                                                       const QVariantMap &cliente,
                                                       const QList<EnderecoCliente> &enderecos)
{
    const QString modo =
        db.scalar(u"SELECT VAL_END_DUP FROM TPARAMETROS WHERE COD_EMP = ?"_s, {company})
            .toString()
            .trimmed()
            .toUpper();
    if (modo != "S"_L1 && modo != "B"_L1)
        return std::nullopt;
    const int proprio = inteiro(cliente, "COD_CLI");
    // Customer codes are shared by every company, so the check looks at all of them.
    std::optional<Achado> achado =
        outroNoEndereco(db, proprio, texto(cliente, "CEP"), texto(cliente, "NUMERO"));
    for (const EnderecoCliente &e : enderecos) {
        if (achado)
            break;
        if (e.codigo != 1 && e.codigo != 2)
            achado = outroNoEndereco(db, proprio, e.cep.trimmed(), e.numero.trimmed());
    }
    if (!achado)
        return std::nullopt;
    const QString inicio = u"Endereço já cadastrado para o cliente "_s +
                           QString::number(achado->codigo) + u" - "_s + achado->razao;
    if (modo == "B"_L1)
        return mostra(recusa(inicio + u", impossível continuar!"_s, principal, "CEP"));
    if (ConfirmacaoSistema(inicio + u", deseja continuar?"_s, u"N"_s))
        return std::nullopt;
    return recusa({}, principal, "CEP");
}

bool SequenciaEmUso(db::Database &db, bool principalItn, const QVariant &itinerario,
                    const QVariant &sequencia, int codigoProprio)
{
    if (vazio(itinerario) || vazio(sequencia) || sequencia.toInt() == 999)
        return false;
    const QString sql = principalItn
                            ? u"SELECT COUNT(*) FROM TCLIENTES WHERE ITNCOD = ? AND SEQ_ENTREGA = ?"
                              " AND COD_CLI <> ?"_s
                            : u"SELECT COUNT(*) FROM TCLIENTES WHERE ITNCOD_SEC = ? AND"
                              " SEQ_ENTREGA_SEC = ? AND COD_CLI <> ?"_s;
    return db.scalar(sql, {itinerario.toInt(), sequencia.toInt(), codigoProprio}).toInt() > 0;
}

std::optional<RecusaCliente> ValidaSequenciasEntrega(db::Database &db, CadastroCliente &c)
{
    QVariantMap &m = c.cliente;
    const int proprio = inteiro(m, "COD_CLI");
    if (SequenciaEmUso(db, true, m.value(u"ITNCOD"_s), m.value(u"SEQ_ENTREGA"_s), proprio))
        return mostra(recusa(u"Sequência primária já cadastrada para esse itinerário primário."_s,
                             logistica, "SEQ_ENTREGA"));
    if (SequenciaEmUso(db, false, m.value(u"ITNCOD_SEC"_s), m.value(u"SEQ_ENTREGA_SEC"_s), proprio))
        return mostra(
            recusa(u"Sequência secundária já cadastrada para esse itinerário secundário."_s,
                   logistica, "SEQ_ENTREGA_SEC"));
    if (!vazio(m.value(u"ITNCOD"_s)) && vazio(m.value(u"SEQ_ENTREGA"_s)))
        m.insert(u"SEQ_ENTREGA"_s, 999);
    if (!vazio(m.value(u"ITNCOD_SEC"_s)) && vazio(m.value(u"SEQ_ENTREGA_SEC"_s)))
        m.insert(u"SEQ_ENTREGA_SEC"_s, 999);
    return std::nullopt;
}

ResultadoGravacao GravaCadastroCliente(db::Database &db, CadastroCliente &c,
                                       const ContextoCliente &ctx,
                                       app::Geolocalizador *geolocalizador)
{
    ResultadoGravacao r;
    c.cliente = emMaiusculas(c.cliente);
    QVariantMap &m = c.cliente;
    const auto para = [&r](std::optional<RecusaCliente> recusa) {
        r.recusa = std::move(recusa);
        return r;
    };
    // The document: a changed one always, an unchanged one unless accepted as a duplicate.
    const QString cnpj = RetiraPontuacao(texto(m, "CNPJ")).trimmed();
    if (c.novo || cnpj != c.cnpjLembrado.trimmed() || !c.duplicadoAceito)
        if (auto recusa = ValidaCNPJCPF(db, ctx.company, m, c.duplicadoAceito))
            return para(recusa);
    if (auto recusa = ValidaCamposCliente(m))
        return para(recusa);
    if (!texto(m, "EMAIL").isEmpty() && !ValidaEmail(texto(m, "EMAIL")))
        return para(recusa({}, principal, "EMAIL"));
    if (UtilizaReferenciaClientePrestaShop(db, ctx.company))
        if (auto recusa = ValidaLoginPrestaShop(db, ctx.company, inteiro(m, "COD_CLI"), c.contatos))
            return para(recusa);
    if (auto recusa = ValidaIE(m))
        return para(recusa);
    if (c.enderecos.isEmpty())
        c.enderecos = CriaEnderecosPrincipais(m);
    for (const EnderecoCliente &e : c.enderecos)
        if (auto recusa = ValidaEndereco(e))
            return para(mostra(*recusa));
    if (auto recusa = ValidaEnderecosPadrao(c.enderecos))
        return para(mostra(*recusa));
    AtualizaEnderecosPrincipais(c.enderecos, m);
    if (auto recusa = VerificaEnderecoDuplicado(db, ctx.company, m, c.enderecos))
        return para(recusa);
    // An untouched "99:99" field reads back as ":"; an empty delivery window end is null.
    for (int i = 1; i <= 4; ++i) {
        const QString coluna = u"HORARIO_ENTREGA_"_s + QString::number(i);
        if (m.contains(coluna) && m.value(coluna).toString().remove(u':').trimmed().isEmpty())
            m.insert(coluna, QVariant());
    }
    m.insert(u"USUARIO"_s, ctx.apelido);
    if (vazio(m.value(u"DESCONTO"_s)))
        m.insert(u"DESCONTO"_s, 0);
    if (auto recusa = ValidaSequenciasEntrega(db, c))
        return para(recusa);

    // The network request comes before the transaction: it must never hold the write lock.
    QVariantMap gravar = m;
    verificaAlteracaoEndereco(db, c, gravar, ctx, geolocalizador);
    gravar.insert(u"COD_EMP"_s, ctx.company);
    gravar.insert(u"DT_ALTERACAO"_s, ctx.hoje);
    if (c.novo && texto(gravar, "DT_CADASTRO").isEmpty())
        gravar.insert(u"DT_CADASTRO"_s, ctx.hoje.toString(u"dd/MM/yyyy"_s));

    db::Transaction tx(db);
    app::exigeDireito(db, ctx.company, ctx.user, principal, 1, 6,
                      c.novo ? app::Direito::Incluir : app::Direito::Alterar);
    // A refusal is shown once the transaction has rolled back.
    if (auto recusa = confereCredito(db, c, gravar, ctx)) {
        tx.rollback();
        return para(mostra(*std::move(recusa)));
    }
    const int codigo = c.novo ? ProximoCodigoCliente(db) : inteiro(gravar, "COD_CLI");
    gravar.insert(u"COD_CLI"_s, codigo);
    EnviaClientePDA(db, ctx.company, codigo, inteiro(gravar, "VENDEDOR"),
                    c.novo ? 0 : c.vendedorLembrado, ctx.hoje, ctx.handheld);
    gravaRegistro(db, gravar, c.novo);
    if (!c.novo)
        app::GravaLogTabela(db, u"UF_frmClientes"_s, u"TCLIENTES"_s, ctx.nome, u"SALVAR"_s,
                            ctx.agora, c.imagemAnterior,
                            c.imagemAtual.isEmpty() ? imagemCompleta(gravar) : c.imagemAtual);
    gravaContatos(db, ctx.company, codigo, c.contatos);
    gravaEnderecos(db, ctx.company, codigo, c.enderecos);
    gravaPosts(db, ctx.company, codigo, c.posts);
    gravaLeis(db, ctx.company, codigo, c.leis);
    tx.commit();

    // Only now does the caller's record take the saved values.
    m = gravar;
    r.gravado = true;
    r.codigo = codigo;
    return r;
}

namespace {

// The credit columns the customer window compares with what it read.
const char *const kCreditoRegistro[] = {"ATIVO",           "FLAG",
                                        "CLIQTDTITVCDBLQ", "CLIVLRTITVCDBLQ",
                                        "CLIQTDTITABEBLQ", "CLIVLRTITABEBLQ",
                                        "CLIDATVLDLIMCRD", "CLIVLRLIMCRD"};

} // namespace

std::optional<RecusaCliente> ValidaRegistroCliente(db::Database &db, const RegistroCliente &r,
                                                   const ContextoCliente &ctx)
{
    const QVariantMap &m = r.cliente;
    if (inteiro(m, "CIDADE") <= 0)
        return mostra(recusa(u"Informe a Cidade"_s, principal, "CIDADE"));
    if (inteiro(m, "CPG") <= 0)
        return mostra(recusa(u"Informe a Condição de Pagamento"_s, credito, "CPG"));
    if (const auto outro =
            ClienteComMesmoDocumento(db, ctx.company, texto(m, "CNPJ"), inteiro(m, "COD_CLI")))
        MensagemSistema(MensagemDocumentoDuplicado(*outro), u"I"_s);
    if (const QString erro = ValidaTipoVendaCfop(m.value(u"TIPO_VENDA"_s), m.value(u"CFOP"_s));
        !erro.isEmpty())
        return mostra(recusa(erro, comercial, "CFOP"));
    if (PodeAcessarCreditoCliente(db, ctx.company, ctx.user))
        return std::nullopt;
    for (const char *c : kCreditoRegistro) {
        const QVariant agora = m.value(QString::fromLatin1(c));
        const QVariant antes = r.creditoLembrado.value(QString::fromLatin1(c));
        if (agora.isNull() != antes.isNull() || agora.toString() != antes.toString())
            return mostra(recusa(u"Usuário sem permissão para alterar os dados de crédito do"
                                 " cliente."_s,
                                 credito, c));
    }
    return std::nullopt;
}

ResultadoGravacao GravaRegistroCliente(db::Dataset &clientes, const QVariantMap &creditoLembrado,
                                       const ContextoCliente &ctx)
{
    db::Database &db = *clientes.database();
    ResultadoGravacao res;
    RegistroCliente r;
    r.creditoLembrado = creditoLembrado;
    for (int i = 0; i < clientes.FieldCount(); ++i)
        if (!clientes.Fields(i).Calculated())
            r.cliente.insert(clientes.Fields(i).FieldName().toUpper(), clientes.Fields(i).Value());
    if (auto recusa = ValidaRegistroCliente(db, r, ctx)) {
        res.recusa = std::move(recusa);
        return res;
    }
    clientes.FieldByName(u"USUARIO"_s).SetValue(ctx.apelido);
    if (clientes.FieldByName(u"DESCONTO"_s).IsNull())
        clientes.FieldByName(u"DESCONTO"_s).SetValue(0);
    const bool novo = clientes.State() == db::DatasetState::Insert;
    int codigo = clientes.FieldByName(u"COD_CLI"_s).AsInteger();
    // The code and the row in one transaction: a refused post gives the code back.
    db::Transaction tx(db);
    if (novo) {
        codigo = ProximoCodigoCliente(db);
        clientes.FieldByName(u"COD_CLI"_s).SetValue(codigo);
    }
    try {
        clientes.Post();
    } catch (...) {
        if (novo)
            clientes.FieldByName(u"COD_CLI"_s).SetValue(0);
        throw;
    }
    tx.commit();
    res.gravado = true;
    res.codigo = codigo;
    return res;
}

std::optional<RecusaCliente> ExcluiCadastroCliente(db::Database &db, int codigo,
                                                   const QString &imagem,
                                                   const ContextoCliente &ctx)
{
    db::Transaction tx(db);
    app::exigeDireito(db, ctx.company, ctx.user, principal, 1, 6, app::Direito::Excluir);
    const QVariantList chave{ctx.company, codigo};
    const bool comDocumentos =
        db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_CLI = ?"_s, chave)
                .toInt() > 0 ||
        db.scalar(u"SELECT COUNT(*) FROM NF_LANC WHERE COD_EMP = ? AND COD_CLI = ?"_s, chave)
                .toInt() > 0 ||
        db.scalar(u"SELECT COUNT(*) FROM CR_TITULO WHERE COD_EMP = ? AND COD_CLI = ?"_s, chave)
                .toInt() > 0;
    if (comDocumentos) {
        tx.rollback(); // the refusal is shown with nothing held
        return mostra(recusa(u"Cliente possui pedidos, notas fiscais ou títulos e não pode ser"
                             " excluído."_s,
                             principal, "COD_CLI"));
    }
    for (const char *tabela : {"TCLIENTES_ENDERECOS", "TCLIENTES_CONTATOS_ADICIONAIS",
                               "TCLIENTES_LEIS", "TCLIENTES_RELACIONAMENTO", "TCLIENTES"})
        db.exec(u"DELETE FROM "_s + QString::fromLatin1(tabela) +
                    u" WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                chave);
    app::GravaLogTabela(db, u"UF_frmClientes"_s, u"TCLIENTES"_s, ctx.nome, u"EXCLUIR"_s, ctx.agora,
                        QString(), imagem);
    tx.commit();
    return std::nullopt;
}

} // namespace tarvo::sales
