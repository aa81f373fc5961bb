#include "collection/carteira_assistente.h"

#include "collection/carteira_cobranca.h"
#include "collection/tipo_motor_boleto.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/stored_select.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

ChaveCarteira CarteiraEditada::chave() const
{
    return {campos.value(u"COD_EMP"_s).toInt(), campos.value(u"COD_BAN"_s).toString().trimmed(),
            campos.value(u"COD_CAR"_s).toString().trimmed()};
}

QString RotinaAssistenteCarteira()
{
    return u"Assistente de Boletos"_s;
}

const QStringList &ColunasCarteiraAssistente()
{
    static const QStringList colunas{u"COD_EMP"_s,
                                     u"COD_BAN"_s,
                                     u"COD_CAR"_s,
                                     u"DESCRICAO"_s,
                                     u"AGENCIA"_s,
                                     u"CONTACORRENTE"_s,
                                     u"TIPO_IMPRESSAO"_s,
                                     u"VLR_MINCUSEMI"_s,
                                     u"VLR_CUSEMIBOL"_s,
                                     u"COD_TIPO_COBRANCA"_s,
                                     u"DIGITO_AGENCIA"_s,
                                     u"DIGITO_CONTA"_s,
                                     u"COD_CEDENTE"_s,
                                     u"MODALIDADE"_s,
                                     u"CONVENIO"_s,
                                     u"CARAC_TITULO"_s,
                                     u"TIPO_CARTEIRA"_s,
                                     u"CARTEIRA"_s,
                                     u"ACEITE"_s,
                                     u"TIPODOCCOB"_s,
                                     u"NOSSONUMERO"_s,
                                     u"NUM_TIT_BOLETO"_s,
                                     u"VLR_MULTA"_s,
                                     u"DIAS_PROTESTO"_s,
                                     u"DIAS_PROTESTO_IMP"_s,
                                     u"TEXTO_PROTESTO"_s,
                                     u"TEXTOINSTCAIXA"_s,
                                     u"LOCAL_PAGTO"_s,
                                     u"IMP_SAC_AVL"_s,
                                     u"IMP_VENDEDOR"_s,
                                     u"OUT_DAD_CONF1"_s,
                                     u"OUT_DAD_CONF2"_s,
                                     u"OUT_DAD_CONF3"_s,
                                     u"TEXTO_LIVRE_SQL"_s,
                                     u"COD_FIL_COBRANCA"_s,
                                     u"DIRARQLOGOTIPO"_s,
                                     u"DIR_IMPRESSAO_ACBR"_s,
                                     u"DIRARQIMAGENS"_s,
                                     u"DIRCONFIGBOLETO"_s,
                                     u"MARG_SUP_BOLETO"_s,
                                     u"PARAM_BOL_NF"_s,
                                     u"CODIGO_TRANSMISSAO"_s,
                                     u"TIPO_COBRANCA"_s,
                                     u"BANCO_EMI_BOL"_s,
                                     u"LAYOUT_ARQ_REM"_s,
                                     u"NOVA_GERACAO"_s,
                                     u"VLR_JUROS"_s,
                                     u"IMP_NOMEFANTASIA"_s,
                                     u"IMP_DESCR_CLI"_s,
                                     u"EXTREMESSA"_s,
                                     u"EXTREMESSAPOSCAP"_s,
                                     u"SEQ_REMESSA"_s,
                                     u"COD_OCO_LIQ1"_s,
                                     u"COD_OCO_LIQ2"_s,
                                     u"COD_OCO_LIQ3"_s,
                                     u"DIAS_BAIXA_DEVOL"_s,
                                     u"NOVO_MODELO_CAP"_s,
                                     u"TIPO_DATA_PAGTO"_s,
                                     u"VALIDA_DESC"_s,
                                     u"VR_RECEBIDO"_s,
                                     u"VR_DESPESA_COBRANCA"_s,
                                     u"NEGATIV_VR_DESP_COB"_s,
                                     u"VR_IOF"_s,
                                     u"VR_DESCONTO"_s,
                                     u"VR_MORA_JUROS"_s,
                                     u"VR_OUTROS_CREDITOS"_s,
                                     u"VR_ABATIMENTO"_s,
                                     u"INTEGRACAO_CAIXAS_BANCOS"_s,
                                     u"COD_PORT"_s,
                                     u"COD_CTA"_s,
                                     u"COD_PORT_CP"_s,
                                     u"DIRREMESSA"_s,
                                     u"DIRRETORNO"_s,
                                     u"DIRARQBOLETOSHTML"_s,
                                     u"ARQ_IMPRESSAO_WEB"_s,
                                     u"FIDC"_s,
                                     u"BENEFICIARIO_FIDC"_s,
                                     u"CNPJ_FIDC"_s,
                                     u"ENDERECO_FIDC"_s,
                                     u"NUMERO_FIDC"_s,
                                     u"BAIRRO_FIDC"_s,
                                     u"CIDADE_FIDC"_s,
                                     u"UF_FIDC"_s};
    return colunas;
}

CarteiraEditada NovaCarteiraCobranca(int empresa)
{
    CarteiraEditada c;
    const QString s = u"S"_s, n = u"N"_s;
    const QString acbr = collection::TipoImpressaoDoMotor(collection::TipoMotorBoleto::ACBr);
    c.campos = {{u"COD_EMP"_s, empresa},
                {u"TIPO_IMPRESSAO"_s, acbr},
                {u"LAYOUT_ARQ_REM"_s, u"CNAB400"_s},
                {u"TIPO_COBRANCA"_s, u"I"_s},
                {u"BANCO_EMI_BOL"_s, n},
                {u"IMP_DESCR_CLI"_s, s},
                {u"IMP_NOMEFANTASIA"_s, n},
                {u"IMP_VENDEDOR"_s, n},
                {u"IMP_SAC_AVL"_s, n},
                {u"NOVO_MODELO_CAP"_s, s},
                {u"INTEGRACAO_CAIXAS_BANCOS"_s, 0},
                {u"NOVA_GERACAO"_s, n},
                {u"VR_RECEBIDO"_s, s},
                {u"VR_DESPESA_COBRANCA"_s, s},
                {u"NEGATIV_VR_DESP_COB"_s, n},
                {u"VR_IOF"_s, n},
                {u"VR_DESCONTO"_s, n},
                {u"VR_MORA_JUROS"_s, n},
                {u"VR_OUTROS_CREDITOS"_s, n},
                {u"VR_ABATIMENTO"_s, n},
                {u"TIPODOCCOB"_s, u"DM"_s},
                {u"MARG_SUP_BOLETO"_s, 5},
                {u"EXTREMESSA"_s, u".TXT"_s},
                {u"EXTREMESSAPOSCAP"_s, u".OK"_s},
                {u"SEQ_REMESSA"_s, 1},
                {u"CARAC_TITULO"_s, u"tcSimples"_s},
                {u"TIPO_CARTEIRA"_s, u"tctSimples"_s},
                {u"NUM_TIT_BOLETO"_s, n},
                {u"TIPO_DATA_PAGTO"_s, 0},
                {u"FIDC"_s, n},
                {u"PARAM_BOL_NF"_s, n},
                {u"VALIDA_DESC"_s, n}};
    return c;
}

QList<CarteiraListada> CarteirasDaEmpresa(db::Database &db, int empresa)
{
    QList<CarteiraListada> lista;
    QSqlQuery q = db.exec(u"SELECT COD_EMP, COD_BAN, COD_CAR, DESCRICAO FROM CB_CARCOB"
                          " WHERE COD_EMP = ? ORDER BY DESCRICAO, COD_BAN, COD_CAR"_s,
                          {empresa});
    while (q.next())
        lista.append(
            {{q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()},
             q.value(3).toString()});
    return lista;
}

QStringList LeOpcoesCarteira(db::Database &db, const ChaveCarteira &chave)
{
    QStringList opcoes;
    QSqlQuery q = db.exec(u"SELECT DADO_CONFIG FROM CB_CONFIG_ADIC WHERE COD_EMP = ?"
                          " AND COD_BAN = ? AND COD_CAR = ? ORDER BY DADO_CONFIG"_s,
                          {chave.empresa, chave.banco, chave.carteira});
    while (q.next())
        opcoes.append(q.value(0).toString());
    return opcoes;
}

std::optional<CarteiraEditada> LeCarteiraCobranca(db::Database &db, const ChaveCarteira &chave)
{
    QSqlQuery q = db.exec(u"SELECT * FROM CB_CARCOB WHERE COD_EMP = ? AND COD_BAN = ?"
                          " AND COD_CAR = ?"_s,
                          {chave.empresa, chave.banco, chave.carteira});
    if (!q.next())
        return std::nullopt;
    CarteiraEditada c;
    const QSqlRecord r = q.record();
    const QStringList &colunas = ColunasCarteiraAssistente();
    for (int i = 0; i < r.count(); ++i) {
        const QString nome = r.fieldName(i).toUpper();
        if (colunas.contains(nome))
            c.campos.insert(nome, q.value(i));
    }
    q.finish();
    for (const QString &contador : collection::ContadoresCarteira())
        c.contadoresLidos.insert(contador, c.campos.value(contador));
    c.opcoes = LeOpcoesCarteira(db, chave);
    return c;
}

bool CodigoCarteiraExiste(db::Database &db, const QString &codigo)
{
    return !db.scalar(u"SELECT COD_CAR FROM CB_CARCOB WHERE COD_CAR = ?"_s, {codigo.trimmed()})
                .isNull();
}

bool PodeEditarTextoLivre(db::Database &db, int empresa, int usuario)
{
    return app::UsuarioEhAdministrador(db, empresa, usuario);
}

QString SemDireitoTextoLivre()
{
    return u"Somente o administrador do sistema pode alterar o texto dinâmico do boleto."_s;
}

namespace {

void exigeTextoLivre(db::Database &db, int empresa, int usuario, const QVariantMap &campos,
                     const std::optional<ChaveCarteira> &original)
{
    const QString texto = campos.value(u"TEXTO_LIVRE_SQL"_s).toString().trimmed();
    QString antes;
    if (original)
        antes = db.scalar(u"SELECT TEXTO_LIVRE_SQL FROM CB_CARCOB WHERE COD_EMP = ?"
                          " AND COD_BAN = ? AND COD_CAR = ?"_s,
                          {original->empresa, original->banco, original->carteira})
                    .toString()
                    .trimmed();
    if (texto == antes)
        return;
    if (!PodeEditarTextoLivre(db, empresa, usuario))
        throw Error(SemDireitoTextoLivre());
    if (!texto.isEmpty())
        db::parseStoredSelect(texto);
}

void gravaLinha(db::Database &db, const QVariantMap &campos,
                const std::optional<ChaveCarteira> &original)
{
    QStringList colunas;
    QVariantList valores;
    for (const QString &c : ColunasCarteiraAssistente()) {
        if (!campos.contains(c))
            continue;
        colunas.append(c);
        const QVariant v = campos.value(c);
        valores.append(v.metaType().id() == QMetaType::QString ? QVariant(v.toString().trimmed())
                                                               : v);
    }
    if (!original) {
        db.write(u"INSERT INTO CB_CARCOB ("_s + colunas.join(u", "_s) + u") VALUES ("_s +
                     QStringList(colunas.size(), u"?"_s).join(u", "_s) + u")"_s,
                 valores);
        return;
    }
    QStringList sets;
    for (const QString &c : colunas)
        sets.append(c + u" = ?"_s);
    valores << original->empresa << original->banco << original->carteira;
    if (db.write(u"UPDATE CB_CARCOB SET "_s + sets.join(u", "_s) +
                     u" WHERE COD_EMP = ? AND COD_BAN = ? AND COD_CAR = ?"_s,
                 valores) != 1)
        throw Error(u"Carteira de cobrança não encontrada."_s);
}

void gravaOpcoes(db::Database &db, const CarteiraEditada &carteira,
                 const std::optional<ChaveCarteira> &original)
{
    const ChaveCarteira antiga = original.value_or(carteira.chave());
    db.write(u"DELETE FROM CB_CONFIG_ADIC WHERE COD_EMP = ? AND COD_BAN = ? AND COD_CAR = ?"_s,
             {antiga.empresa, antiga.banco, antiga.carteira});
    const ChaveCarteira chave = carteira.chave();
    for (const QString &dado : carteira.opcoes)
        db.write(u"INSERT INTO CB_CONFIG_ADIC (COD_EMP, COD_BAN, COD_CAR, DADO_CONFIG)"
                 " VALUES (?, ?, ?, ?)"_s,
                 {chave.empresa, chave.banco, chave.carteira, dado});
}

QString textoErro(const std::exception &e)
{
    if (const auto *d = dynamic_cast<const db::DbError *>(&e))
        return d->originalMessage();
    if (const auto *t = dynamic_cast<const Error *>(&e))
        return t->message();
    return QString::fromUtf8(e.what());
}

} // namespace

ResultadoGravacaoCarteira GravaCarteiraCobranca(db::Database &db, int empresaAtual, int usuario,
                                                CarteiraEditada &carteira,
                                                const std::optional<ChaveCarteira> &original)
{
    try {
        app::exigeDireitoRotina(db, empresaAtual, usuario, app::sistemaPrincipal(),
                                RotinaAssistenteCarteira(),
                                original ? app::Direito::Alterar : app::Direito::Incluir);
        if (original && original->empresa != empresaAtual)
            throw Error(u"A carteira de cobrança pertence a outra empresa."_s);
        exigeTextoLivre(db, empresaAtual, usuario, carteira.campos, original);
    } catch (const Error &e) {
        return {false, e.message()};
    }
    // The portfolio always belongs to the company it is saved in.
    carteira.campos.insert(u"COD_EMP"_s, empresaAtual);
    db::Transaction t(db);
    try {
        gravaLinha(db,
                   original ? db::withoutCountersAsRead(carteira.campos, carteira.contadoresLidos,
                                                        collection::ContadoresCarteira())
                            : carteira.campos,
                   original);
    } catch (const std::exception &e) {
        t.rollback();
        return {false, u"Erro ao gravar Carteira de Cobrança no banco de dados! Msg.Original: "_s +
                           textoErro(e)};
    }
    try {
        gravaOpcoes(db, carteira, original);
        t.commit();
        for (const QString &contador : collection::ContadoresCarteira())
            carteira.contadoresLidos.insert(contador, carteira.campos.value(contador));
    } catch (const std::exception &e) {
        t.rollback();
        return {false, u"Erro ao gravar Configurações Adicionais da Carteira de Cobrança no banco"
                       " de dados! Msg.Original: "_s +
                           textoErro(e)};
    }
    return {true, {}};
}

} // namespace tarvo::receivables
