/*
 * Applies the rules of the CB_CARCOB portfolio row and its CB_CONFIG_ADIC entries, working on
 * plain column-to-value maps that a caller fills and passes in. The Valida functions judge such a
 * map and return the first failure. They are separate from GravaCarteira, which does not call
 * them, so a caller must run them before saving. GravaCarteira makes its own two checks, on the
 * entries and on the own engine's bank fields, and throws before opening its transaction if either
 * refuses. Link check, unlock and deletion are likewise independent calls, and the order among
 * them is the caller's duty.
 */
#include "collection/carteira_cobranca.h"

#include "collection/boleto_numeros.h"
#include "collection/engine/ry_boleto.h"
#include "collection/opcoes_carteira.h"
#include "collection/resolucao_nosso_numero.h"
#include "collection/tipo_motor_boleto.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/core/validators.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/stored_select.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::collection {

using namespace Qt::StringLiterals;

namespace {

// Kept beside the administrator right (99, 1) and the help right (99, 2).
constexpr int kMenuDireitos = 99;
constexpr int kItemDesbloqueioCarteira = 3;

} // namespace

// This list is also the filter of GravaCarteira: a key of the map that is not here is dropped from
// the save without a message, so a new column must be added here to be stored. COD_EMP is left out
// because an insert adds it from the key and an update never changes it.
const QStringList &ColunasCarteira()
{
    // Built once on first use and kept for the life of the program, so the returned reference
    // stays valid.
    static const QStringList colunas = [] {
        QStringList c{u"COD_BAN"_s,
                      u"COD_CAR"_s,
                      u"DESCRICAO"_s,
                      u"CARTEIRA"_s,
                      u"NOSSONUMERO"_s,
                      u"COD_TIPO_COBRANCA"_s,
                      u"CARAC_TITULO"_s,
                      u"TIPO_CARTEIRA"_s,
                      u"AGENCIA"_s,
                      u"DIGITO_AGENCIA"_s,
                      u"CONTACORRENTE"_s,
                      u"DIGITO_CONTA"_s,
                      u"COD_CEDENTE"_s,
                      u"CONVENIO"_s,
                      u"CODIGO_TRANSMISSAO"_s,
                      u"MODALIDADE"_s,
                      u"VLR_JUROS"_s,
                      u"VLR_MULTA"_s,
                      u"DIAS_PROTESTO"_s,
                      u"TIPODOCCOB"_s,
                      u"LAYOUT_ARQ_REM"_s,
                      u"TIPO_COBRANCA"_s,
                      u"BANCO_EMI_BOL"_s,
                      u"ACEITE"_s,
                      u"TIPO_IMPRESSAO"_s,
                      u"MARG_SUP_BOLETO"_s,
                      u"TEXTOINSTCAIXA"_s,
                      u"LOCAL_PAGTO"_s,
                      u"IMP_NOMEFANTASIA"_s,
                      u"IMP_DESCR_CLI"_s,
                      u"IMP_VENDEDOR"_s,
                      u"IMP_SAC_AVL"_s,
                      u"TEXTO_PROTESTO"_s,
                      u"DIAS_PROTESTO_IMP"_s,
                      u"VALIDA_DESC"_s,
                      u"PARAM_BOL_NF"_s,
                      u"TIPO_DATA_PAGTO"_s,
                      u"COD_FIL_COBRANCA"_s,
                      u"EXTREMESSA"_s,
                      u"EXTREMESSAPOSCAP"_s,
                      u"SEQ_REMESSA"_s,
                      u"OUT_DAD_CONF1"_s,
                      u"OUT_DAD_CONF2"_s,
                      u"OUT_DAD_CONF3"_s,
                      u"COD_OCO_LIQ1"_s,
                      u"COD_OCO_LIQ2"_s,
                      u"COD_OCO_LIQ3"_s,
                      u"DIAS_BAIXA_DEVOL"_s,
                      u"VLR_MINCUSEMI"_s,
                      u"VLR_CUSEMIBOL"_s,
                      u"NOVO_MODELO_CAP"_s,
                      u"NUM_TIT_BOLETO"_s,
                      u"TEXTO_LIVRE_SQL"_s,
                      u"INTEGRACAO_CAIXAS_BANCOS"_s,
                      u"COD_PORT"_s,
                      u"COD_CTA"_s,
                      u"COD_PORT_CP"_s,
                      u"VR_RECEBIDO"_s,
                      u"VR_DESPESA_COBRANCA"_s,
                      u"NEGATIV_VR_DESP_COB"_s,
                      u"VR_IOF"_s,
                      u"VR_ABATIMENTO"_s,
                      u"VR_DESCONTO"_s,
                      u"VR_MORA_JUROS"_s,
                      u"VR_OUTROS_CREDITOS"_s,
                      u"DIRREMESSA"_s,
                      u"DIRRETORNO"_s,
                      u"DIRARQLOGOTIPO"_s,
                      u"DIRARQIMAGENS"_s,
                      u"DIRARQBOLETOSHTML"_s,
                      u"DIRCONFIGBOLETO"_s,
                      u"DIR_IMPRESSAO_ACBR"_s,
                      u"ARQ_IMPRESSAO_WEB"_s,
                      u"FIDC"_s,
                      u"BENEFICIARIO_FIDC"_s,
                      u"CNPJ_FIDC"_s,
                      u"ENDERECO_FIDC"_s,
                      u"NUMERO_FIDC"_s,
                      u"BAIRRO_FIDC"_s,
                      u"CIDADE_FIDC"_s,
                      u"UF_FIDC"_s,
                      u"PDR_FORMAT_NOSSONUMERO_BOL"_s,
                      u"NOVA_GERACAO"_s,
                      u"VLRMINEMIBOLETO"_s,
                      u"DIAMINIMOSVCT"_s};
        return c;
    }();
    return colunas;
}

// Only columns with a default appear. The key, DESCRICAO, NOSSONUMERO and the directories are
// absent, so ValidaCamposCarteira run on this map alone stops at COD_BAN. The flags already agree
// with its rules: VR_DESPESA_COBRANCA is "S" while NEGATIV_VR_DESP_COB is "N", as both may not be
// "S".
QVariantMap ValoresNovaCarteira()
{
    return {{u"CARAC_TITULO"_s, u"tcSimples"_s},
            {u"TIPO_CARTEIRA"_s, u"tctSimples"_s},
            {u"TIPODOCCOB"_s, u"DM"_s},
            {u"LAYOUT_ARQ_REM"_s, u"CNAB400"_s},
            {u"TIPO_COBRANCA"_s, u"I"_s},
            {u"BANCO_EMI_BOL"_s, u"N"_s},
            {u"ACEITE"_s, u"N"_s},
            {u"TIPO_IMPRESSAO"_s, TipoImpressaoDoMotor(TipoMotorBoleto::ACBr)},
            {u"MARG_SUP_BOLETO"_s, 5},
            {u"IMP_NOMEFANTASIA"_s, u"S"_s},
            {u"IMP_DESCR_CLI"_s, u"N"_s},
            {u"IMP_VENDEDOR"_s, u"N"_s},
            {u"IMP_SAC_AVL"_s, u"N"_s},
            {u"VALIDA_DESC"_s, u"N"_s},
            {u"PARAM_BOL_NF"_s, u"N"_s},
            {u"TIPO_DATA_PAGTO"_s, 0},
            {u"EXTREMESSA"_s, u".TXT"_s},
            {u"EXTREMESSAPOSCAP"_s, u".OK"_s},
            {u"SEQ_REMESSA"_s, 1},
            // "ACBR" hides the new-capture option and gives it "S".
            {u"NOVO_MODELO_CAP"_s, u"S"_s},
            {u"INTEGRACAO_CAIXAS_BANCOS"_s, 0},
            {u"VR_RECEBIDO"_s, u"S"_s},
            {u"VR_DESPESA_COBRANCA"_s, u"S"_s},
            {u"NEGATIV_VR_DESP_COB"_s, u"N"_s},
            {u"VR_IOF"_s, u"N"_s},
            {u"VR_ABATIMENTO"_s, u"N"_s},
            {u"VR_DESCONTO"_s, u"N"_s},
            {u"VR_MORA_JUROS"_s, u"N"_s},
            {u"VR_OUTROS_CREDITOS"_s, u"N"_s},
            {u"FIDC"_s, u"N"_s},
            {u"PDR_FORMAT_NOSSONUMERO_BOL"_s, u"0"_s},
            {u"NOVA_GERACAO"_s, u"N"_s}};
}

// Reads the bank of each parameter row that uses the portfolio code. For a deletion one row is
// enough to refuse; for a change, a row refuses only when its bank differs from `banco`. With a
// parameter under bank 237, a change passed with "237" goes through and one passed with "033" is
// refused.
std::optional<QString> VerificaVinculoCarteira(db::Database &db, int empresa,
                                               const QString &carteira, const QString &banco,
                                               ModoVinculo modo)
{
    QSqlQuery q = db.exec(u"SELECT COD_BAN FROM TCPG_COBRANCA WHERE COD_EMP = ?"
                          " AND TRIM(COD_CAR) = ?"_s,
                          {empresa, carteira.trimmed()});
    while (q.next()) {
        switch (modo) {
        case ModoVinculo::Exclusao:
            return u"Existe um parâmetro de boleto vinculado à essa carteira de cobrança!"
                   " Exclusão não permitida!"_s;
        case ModoVinculo::Alteracao:
            // Both sides are trimmed, as the portfolio code is in the query, so padding in a
            // stored value does not count as a different bank.
            if (q.value(0).toString().trimmed() != banco.trimmed())
                return u"Existe um parâmetro de boleto vinculado à essa carteira de cobrança!"
                       " Alteração não permitida!"_s;
            // The same bank does not settle the matter: a later row may still name another one, so
            // the loop goes on.
            break;
        }
    }
    return std::nullopt;
}

namespace {

// A missing key, a null and a text of spaces all count as blank. A numeric 0 does not, since it
// reads as "0"; fields where zero is unacceptable are therefore compared by number instead.
bool vazio(const QVariantMap &v, const QString &campo)
{
    return v.value(campo).toString().trimmed().isEmpty();
}

} // namespace

// Runs only when FIDC is exactly "S"; an absent or other value passes. The engine is checked
// before the fund's data, so a portfolio of another engine is told to clear the flag rather than
// to fill in fields it cannot use.
std::optional<FalhaCarteira> ValidaFIDC(const QVariantMap &v)
{
    if (v.value(u"FIDC"_s).toString() != u"S"_s)
        return std::nullopt;
    if (LeTipoMotorBoleto(v.value(u"TIPO_IMPRESSAO"_s).toString()) != TipoMotorBoleto::Ry)
        return FalhaCarteira{5, u"FIDC"_s,
                             u"Parâmetro Utiliza FIDC só pode ser utilizado para método de Geração"
                             " modelo Ry!\nDesmarcar parâmetro!"_s};
    const QList<std::pair<QString, QString>> campos{{u"BENEFICIARIO_FIDC"_s, u"beneficiário"_s},
                                                    {u"CNPJ_FIDC"_s, u"CNPJ"_s},
                                                    {u"ENDERECO_FIDC"_s, u"endereço"_s},
                                                    {u"BAIRRO_FIDC"_s, u"bairro"_s},
                                                    {u"CIDADE_FIDC"_s, u"cidade"_s},
                                                    {u"NUMERO_FIDC"_s, u"número"_s},
                                                    {u"UF_FIDC"_s, u"UF"_s}};
    // The list order decides which blank field is reported and focused first; the second text of
    // each pair is the wording put into the message.
    for (const auto &[campo, nome] : campos)
        if (vazio(v, campo))
            return FalhaCarteira{5, campo,
                                 u"Parâmetro Utiliza FIDC marcado como SIM e "_s + nome +
                                     u" em branco!\nImpossível salvar cadastro!"_s};
    return std::nullopt;
}

// Stops at the first failure, and the checks run in page order from 0 to 4, so the user is led
// through the pages forwards. The fund page, 5, belongs to ValidaFIDC, which has to be called
// separately.
std::optional<FalhaCarteira> ValidaCamposCarteira(const QVariantMap &v)
{
    const TipoMotorBoleto modelo = LeTipoMotorBoleto(v.value(u"TIPO_IMPRESSAO"_s).toString());
    const bool acbr = modelo == TipoMotorBoleto::ACBr;
    const auto foco = [](int pagina, const QString &campo) {
        return FalhaCarteira{pagina, campo, QString()};
    };
    for (const QString &c : {u"COD_BAN"_s, u"COD_CAR"_s, u"DESCRICAO"_s})
        if (vazio(v, c))
            return foco(0, c);
    if (acbr && vazio(v, u"CARTEIRA"_s))
        return foco(0, u"CARTEIRA"_s);
    // Compared as a number, so blank, non-numeric text and "0" are all refused alike.
    if (v.value(u"NOSSONUMERO"_s).toLongLong() == 0)
        return foco(0, u"NOSSONUMERO"_s);
    if (vazio(v, u"TIPODOCCOB"_s))
        return foco(0, u"TIPODOCCOB"_s);
    // Only ACBr needs a collection type here. With another engine the type may stay 0, and
    // ConfereCamposBancoRy then has no bank layout to judge by and lets the portfolio pass.
    if (acbr && v.value(u"COD_TIPO_COBRANCA"_s).toInt() == 0)
        return foco(0, u"COD_TIPO_COBRANCA"_s);
    if (vazio(v, u"MARG_SUP_BOLETO"_s))
        return foco(1, u"MARG_SUP_BOLETO"_s);
    // Text and days go together: both filled or both empty pass. A text with 0 days focuses the
    // days, and 5 days without a text focuses the text.
    const bool texto = !vazio(v, u"TEXTO_PROTESTO"_s);
    const int dias = v.value(u"DIAS_PROTESTO_IMP"_s).toInt();
    if (texto && dias == 0)
        return FalhaCarteira{
            1, u"DIAS_PROTESTO_IMP"_s,
            u"Informe a quantidade de dias para o Controle de Órgão de Crédito!"_s};
    if (!texto && dias > 0)
        return FalhaCarteira{1, u"TEXTO_PROTESTO"_s,
                             u"Informe o texto para o Controle de Órgão de Crédito!"_s};
    for (const QString &c : {u"EXTREMESSA"_s, u"EXTREMESSAPOSCAP"_s, u"SEQ_REMESSA"_s})
        if (vazio(v, c))
            return foco(2, c);
    // The expense can be credited or debited, not both, so only the pair "S" and "S" fails; both
    // set to "N" is accepted.
    if (v.value(u"VR_DESPESA_COBRANCA"_s).toString() == u"S"_s &&
        v.value(u"NEGATIV_VR_DESP_COB"_s).toString() == u"S"_s)
        return FalhaCarteira{2, u"VR_DESPESA_COBRANCA"_s,
                             u"O valor de despesa de cobrança, só pode ser creditado ou debitado."
                             "\nSelecionar apenas uma destas opções!"_s};
    // The account and the counterpart bearer both depend on COD_PORT, so either one filled without
    // it sends the user back to COD_PORT. All three blank is valid.
    if (vazio(v, u"COD_PORT"_s) && !vazio(v, u"COD_CTA"_s))
        return FalhaCarteira{3, u"COD_PORT"_s, u"Informe o portador para utilizar a conta!"_s};
    if (vazio(v, u"COD_PORT"_s) && !vazio(v, u"COD_PORT_CP"_s))
        return FalhaCarteira{3, u"COD_PORT"_s,
                             u"Informe o portador para utilizar o portador contra-partida!"_s};
    for (const QString &c : {u"DIRREMESSA"_s, u"DIRRETORNO"_s, u"DIRARQLOGOTIPO"_s})
        if (vazio(v, c))
            return foco(4, c);
    // The last two directories are needed by one engine each; the three before them are required
    // whatever the engine.
    if (modelo == TipoMotorBoleto::CobreBem && vazio(v, u"DIRCONFIGBOLETO"_s))
        return foco(4, u"DIRCONFIGBOLETO"_s);
    if (acbr && vazio(v, u"DIR_IMPRESSAO_ACBR"_s))
        return foco(4, u"DIR_IMPRESSAO_ACBR"_s);
    return std::nullopt;
}

// The length is that of the raw text, so the value must come without punctuation: the same number
// written with dots, slash and dash has 18 characters and gets the size notice. Wrong check digits
// give the "E" message instead.
std::optional<AvisoCarteira> ValidaCNPJFIDC(const QString &cnpj)
{
    const AvisoCarteira tamanho{u"CNPJ fora de um tamanho válido!"_s, u"I"_s};
    if (cnpj.isEmpty())
        return std::nullopt;
    if (cnpj.size() != 14)
        return tamanho;
    try {
        if (!TF_controlbd::cgc(cnpj))
            return AvisoCarteira{u"CNPJ inválido"_s, u"E"_s};
    } catch (const std::exception &) {
        // An exception from the check-digit routine ends as the size notice, so it does not reach
        // the edit that is being left.
        return tamanho;
    }
    return std::nullopt;
}

NumeroTituloBoleto AjustaNumTituloBoleto(db::Database &db, const QString &novoModeloCaptura,
                                         const QString &numTitBoleto)
{
    // Decided before any query: with the new capture model off the answer is "N" whatever the
    // system parameter says, and without a message.
    if (novoModeloCaptura == u"N"_s)
        return {u"N"_s, std::nullopt};
    // The parameter is read only when "S" is asked for. MAX runs over all rows of CR_PARAMETROS,
    // and since "S" sorts after "N", one row with "S" is enough to force "N" here. An empty table
    // gives null, which reads as an empty text and does not block.
    if (numTitBoleto == u"S"_s &&
        db.scalar(u"SELECT MAX(HAB_AGRUPAMENTO_BOL_ROMCARGA) FROM CR_PARAMETROS"_s).toString() ==
            u"S"_s)
        return {u"N"_s,
                u"ATENÇÃO! Não é possível utilizar este parâmetro na carteira como \"Sim\", pois o"
                " parâmetro do sistema para agrupamento de boletos no romaneio de cargas está"
                " habilitado.\nPara mais informações, contate o suporte técnico."_s};
    return {numTitBoleto, std::nullopt};
}

namespace {

// The own engine's bank of a collection type's name, as the issue reads it; none for a name
// the engine does not print.
std::optional<engine::TRyTipoCobranca> tipoCobrancaRy(const QString &nome)
{
    const int tipo = receivables::RetornaTipoCobrancaRyBoleto(nome);
    // Zero is the lookup's answer for a name it does not know, so it must be filtered out before
    // the cast to the engine's type.
    if (tipo == 0)
        return std::nullopt;
    return static_cast<engine::TRyTipoCobranca>(tipo);
}

QString texto(const QVariantMap &v, const QString &campo)
{
    return v.value(campo).toString().trimmed();
}

} // namespace

// Fills an engine object in memory with the portfolio's values and one throwaway title, then lets
// the bank's own class judge them, so the rules of each bank stay in the engine. Nothing is stored
// here; GravaCarteira turns the returned message into an Error.
std::optional<QString> ConfereCamposBancoRy(db::Database &db, const QVariantMap &v)
{
    // the ACBr engine writes its own boletos and files; every other portfolio's remittance is
    // the own engine's
    const int codigo = v.value(u"COD_TIPO_COBRANCA"_s).toInt();
    // A map without TIPO_IMPRESSAO is not judged, because the engine that would write its files is
    // then unknown.
    if (codigo == 0 || !v.contains(u"TIPO_IMPRESSAO"_s) ||
        LeTipoMotorBoleto(texto(v, u"TIPO_IMPRESSAO"_s)) == TipoMotorBoleto::ACBr)
        return std::nullopt;
    // COD_TIPO alone finds the row, without the company, because SemeiaTiposCobrancaRy numbers the
    // types across all companies.
    const auto tipo = tipoCobrancaRy(
        db.scalar(u"SELECT TIPO_COBRANCA FROM CB_ACBR_TIPO_COBRANCA WHERE COD_TIPO = ?"_s, {codigo})
            .toString()
            .trimmed());
    if (!tipo)
        return std::nullopt;
    // the portfolio's values as the issue hands them to the engine
    engine::TRyBoleto motor;
    motor.Banco().SetTipoCobranca(*tipo);
    bool numerico = false;
    const int banco = texto(v, u"COD_BAN"_s).toInt(&numerico);
    // "033" becomes 33. A blank or non-numeric bank leaves the number as SetTipoCobranca left it.
    if (numerico && banco > 0)
        motor.Banco().SetNumero(banco);
    engine::TRyCedente &c = motor.Cedente();
    c.SetAgencia(texto(v, u"AGENCIA"_s));
    // A blank digit is judged as "0", here and for the account, so leaving it empty is not refused
    // merely for being empty.
    c.AgenciaDigito = texto(v, u"DIGITO_AGENCIA"_s).isEmpty() ? u"0"_s : texto(v, u"DIGITO_AGENCIA"_s);
    c.SetConta(texto(v, u"CONTACORRENTE"_s));
    c.ContaDigito = texto(v, u"DIGITO_CONTA"_s).isEmpty() ? u"0"_s : texto(v, u"DIGITO_CONTA"_s);
    // Without a beneficiary code the branch stands in for it, so what is judged in that case is
    // the branch number.
    c.CodigoCedente = texto(v, u"COD_CEDENTE"_s).isEmpty() ? texto(v, u"AGENCIA"_s)
                                                           : texto(v, u"COD_CEDENTE"_s);
    c.Modalidade = texto(v, u"MODALIDADE"_s);
    engine::TRyTitulo &t = motor.AdicionaTitulo();
    t.SetCarteira(texto(v, u"CARTEIRA"_s));
    // a probe boleto: its own value and number pass, so only the portfolio's fields are judged
    t.ValorDocumento = engine::Currency::fromCents(1);
    t.SetNossoNumero(u"1"_s);
    try {
        motor.Banco().BancoClass().ConfereCampos(t);
    } catch (const Error &e) {
        return e.message();
    }
    return std::nullopt;
}

// A column that issuing moves on must be listed here. Otherwise an editor left open would write
// its old number back over the newer one when it saves.
const QStringList &ContadoresCarteira()
{
    static const QStringList contadores{u"NOSSONUMERO"_s, u"SEQ_REMESSA"_s};
    return contadores;
}

// Both checks and the column lists are finished before the transaction opens. An update does not
// write COD_EMP, yet the entries are stamped with `chave.empresa`, so the new key must keep the
// company of `anterior`.
void GravaCarteira(db::Database &db, const std::optional<ChaveCarteira> &anterior,
                   const ChaveCarteira &chave, const QVariantMap &colunas,
                   const QStringList &entradas, const QVariantMap &contadoresLidos)
{
    // The return capture cuts the nosso número by these entries: they must be readable first.
    const QString opcoesInvalidas = VerificaOpcoesNumeroRetorno(
        chave.banco, colunas.value(u"OUT_DAD_CONF2"_s).toString(), OpcoesCarteira(entradas));
    if (!opcoesInvalidas.isEmpty())
        throw Error(opcoesInvalidas);
    // Say NOSSONUMERO was read as 100 and two boletos have since moved it to 102. A save still
    // holding 100 leaves the column out and the row keeps 102; a typed 500 is written. A new row
    // has no earlier reading, so its counters are written as given.
    QVariantMap valores =
        anterior ? db::withoutCountersAsRead(colunas, contadoresLidos, ContadoresCarteira())
                 : colunas;
    // The key wins over whatever the map holds in these two columns, and it is set before the bank
    // check so that the check sees the bank that will be stored.
    valores[u"COD_BAN"_s] = chave.banco;
    valores[u"COD_CAR"_s] = chave.carteira;
    // a boleto the engine would refuse, or cut into another account, is refused here first
    if (const std::optional<QString> recusa = ConfereCamposBancoRy(db, valores))
        throw Error(*recusa);
    QStringList nomes;
    QVariantList params;
    // Names and values are appended together, so position i in one list belongs to position i in
    // the other. A column missing from the map is left out of the statement, which on an update
    // keeps its stored value.
    for (const QString &coluna : ColunasCarteira()) {
        if (!valores.contains(coluna))
            continue;
        nomes << coluna;
        params << valores.value(coluna);
    }
    db::Transaction tx(db);
    if (anterior) {
        QStringList sets;
        for (const QString &n : nomes)
            sets << n + u" = ?"_s;
        // The old key goes after the SET values, matching the order of the placeholders in the
        // UPDATE.
        params << anterior->empresa << anterior->banco << anterior->carteira;
        // Any count but one, such as zero when the row was deleted or given another key meanwhile,
        // throws before the commit, so no entries are written for a row that is not there.
        if (db.write(u"UPDATE CB_CARCOB SET "_s + sets.join(u", "_s) +
                         u" WHERE COD_EMP = ? AND COD_BAN = ? AND COD_CAR = ?"_s,
                     params) != 1)
            throw Error(u"Registro não encontrado para alteração."_s);
        // Deleted under the old key, inserted again below under the new one. When 237/09 becomes
        // 237/17, the entries of 09 go and the list is written under 17; deleting by the new key
        // would leave the old ones behind.
        db.exec(u"DELETE FROM CB_CONFIG_ADIC WHERE COD_EMP = ? AND COD_BAN = ? AND COD_CAR = ?"_s,
                {anterior->empresa, anterior->banco, anterior->carteira});
    } else {
        // COD_EMP is not in ColunasCarteira, so it is put at the front of both lists to keep them
        // aligned.
        nomes.prepend(u"COD_EMP"_s);
        params.prepend(chave.empresa);
        QStringList marcas;
        // Counted after COD_EMP was added, so there is one mark for each value: three columns of
        // the map plus the company give four.
        for (qsizetype i = 0; i < nomes.size(); ++i)
            marcas << u"?"_s;
        db.exec(u"INSERT INTO CB_CARCOB ("_s + nomes.join(u", "_s) + u") VALUES ("_s +
                    marcas.join(u", "_s) + u")"_s,
                params);
    }
    // Runs for inserts and updates alike. Duplicates are not filtered, and an empty list leaves
    // the portfolio without entries.
    for (const QString &entrada : entradas)
        db.exec(u"INSERT INTO CB_CONFIG_ADIC (COD_EMP, COD_BAN, COD_CAR, DADO_CONFIG)"
                " VALUES (?, ?, ?, ?)"_s,
                {chave.empresa, chave.banco, chave.carteira, entrada});
    tx.commit();
}

// Entries left without a portfolio row are removed and committed too, even though the result is
// then false. Neither VerificaVinculoCarteira nor the unlock is consulted here, so the caller has
// to ask them first.
bool ExcluiCarteira(db::Database &db, const ChaveCarteira &chave)
{
    const QVariantList k{chave.empresa, chave.banco, chave.carteira};
    db::Transaction tx(db);
    db.exec(u"DELETE FROM CB_CONFIG_ADIC WHERE COD_EMP = ? AND COD_BAN = ? AND COD_CAR = ?"_s, k);
    const int n =
        db.write(u"DELETE FROM CB_CARCOB WHERE COD_EMP = ? AND COD_BAN = ? AND COD_CAR = ?"_s, k);
    tx.commit();
    return n > 0;
}

// The order in which the entries were passed to GravaCarteira is not stored, so a list read back
// may come in a different order from the one saved.
QStringList EntradasCarteira(db::Database &db, const ChaveCarteira &chave)
{
    QStringList out;
    QSqlQuery q = db.exec(u"SELECT DADO_CONFIG FROM CB_CONFIG_ADIC WHERE COD_EMP = ?"
                          " AND COD_BAN = ? AND COD_CAR = ? ORDER BY DADO_CONFIG"_s,
                          {chave.empresa, chave.banco, chave.carteira});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

void SemeiaTiposCobrancaRy(db::Database &db, int empresa)
{
    struct Tipo {
        const char16_t *banco;
        int digito;
        const char16_t *nome;
        const char16_t *fidc;
    };
    // The name is both the key of the duplicate test and the text that ConfereCamposBancoRy later
    // maps to an engine type. Changing a spelling here would add a second row beside the existing
    // one.
    static const Tipo tipos[] = {{u"033", 7, u"RycobSantander", u"N"},
                                 {u"237", 2, u"cobFidcBradesco", u"S"},
                                 {u"707", 2, u"cobDaycovalItau", u"N"},
                                 {u"422", 7, u"cobSafraBradesco", u"N"}};
    db::Transaction tx(db);
    for (const Tipo &t : tipos) {
        const QString nome = QString::fromUtf16(t.nome);
        const QString banco = QString::fromUtf16(t.banco);
        // A type already present is skipped whole, so a changed digit or fund flag in the table
        // above does not reach rows seeded earlier.
        if (db.scalar(u"SELECT COUNT(*) FROM CB_ACBR_TIPO_COBRANCA WHERE COD_EMP = ?"
                      " AND COD_BAN = ? AND TIPO_COBRANCA = ?"_s,
                      {empresa, banco, nome})
                .toInt() > 0)
            continue;
        // The number is taken over all companies, and each insert is seen by the next query of the
        // same transaction. Starting from an empty table, the first company gets 1 to 4 and the
        // next one 5 to 8.
        const int codigo =
            db.scalar(u"SELECT COALESCE(MAX(COD_TIPO), 0) + 1 FROM CB_ACBR_TIPO_COBRANCA"_s)
                .toInt();
        db.exec(u"INSERT INTO CB_ACBR_TIPO_COBRANCA (COD_TIPO, COD_EMP, COD_BAN, TIPO_COBRANCA,"
                " DIG_BANCO, BANCO_FIDC) VALUES (?, ?, ?, ?, ?, ?)"_s,
                {codigo, empresa, banco, nome, t.digito, QString::fromUtf16(t.fidc)});
    }
    tx.commit();
}

void SemeiaTiposCobrancaRyEmpresas(db::Database &db)
{
    QList<int> empresas;
    QSqlQuery q = db.exec(u"SELECT COD_EMP FROM TEMPRESA ORDER BY COD_EMP"_s);
    // The companies are read to the end before any seeding, so the cursor is not being walked
    // while the inserts run. Each company then has its own transaction, unless the caller already
    // has one open.
    while (q.next())
        empresas << q.value(0).toInt();
    for (const int empresa : empresas)
        SemeiaTiposCobrancaRy(db, empresa);
}

// The seed and the rights check both take the triple from here, so the catalogue row and the right
// asked for cannot drift apart.
app::MenuRoutine direitoDesbloqueioCarteira()
{
    return {app::sistemaPrincipal(), kMenuDireitos, kItemDesbloqueioCarteira};
}

void seedDireitoDesbloqueioCarteira(db::Database &db)
{
    const app::MenuRoutine d = direitoDesbloqueioCarteira();
    app::gravaLinhasCatalogo(
        db, {{d.system, d.menu, d.item, u"Desbloqueio de carteira de cobrança"_s, {}, {}, false}},
        app::ColunasClasse::Deixa);
}

// The alterar flag alone decides, although the unlock covers inserting and deleting too; the other
// flags of this item have no effect here.
bool UsuarioDesbloqueiaCarteira(db::Database &db, int empresa, int usuario)
{
    const app::MenuRoutine d = direitoDesbloqueioCarteira();
    return app::DireitosPorItemMenu(db, usuario, empresa, d.system, d.menu, d.item).alterar;
}

ResultadoDesbloqueio DesbloqueiaCarteira(db::Database &db, int empresa, int usuario,
                                         const QString &senha)
{
    // The right comes first: without it the stored password is not read, and the answer is
    // SemDireito whether or not the typed one matches.
    if (!UsuarioDesbloqueiaCarteira(db, empresa, usuario))
        return ResultadoDesbloqueio::SemDireito;
    const QString hash = db.scalar(u"SELECT SENHA FROM TUSUARIOS WHERE COD_EMPRESA = ?"
                                   " AND COD_USER = ?"_s,
                                   {empresa, usuario})
                             .toString();
    // Only the outcome is returned. No unlocked state is kept here, so the caller must hold it for
    // as long as the unlock should last.
    return verifyPassword(hash, senha) ? ResultadoDesbloqueio::Concedido
                                       : ResultadoDesbloqueio::SenhaInvalida;
}

// Has the table and the five parameters that ValidaTextoLivre looks for, while the select list is
// left blank for the user to fill.
QString TextoLivrePadrao()
{
    return u"SELECT \nFROM CR_TITULO TIT\nWHERE TIT.COD_EMP = :PCOD_EMP\n"
           "AND TIT.COD_DIV = :PCOD_DIV\nAND TIT.TITULO = :PTITULO\n"
           "AND TIT.SERIE = :PSERIE\nAND TIT.TIPO = :PTIPO"_s;
}

// Three steps, from cheap to costly: required parts, forbidden words, then a real run. The
// upper-case copy serves the comparisons only; the text is run as typed, so literals keep their
// case. A blank text is accepted.
QString ValidaTextoLivre(db::Database &db, const QString &texto)
{
    const QString sql = texto.toUpper();
    if (sql.trimmed().isEmpty())
        return {};
    for (const QString &minimo :
         {u"CR_TITULO"_s, u":PCOD_EMP"_s, u":PCOD_DIV"_s, u":PTITULO"_s, u":PSERIE"_s, u":PTIPO"_s})
        if (!sql.contains(minimo))
            return u"Instrução não contém os dados mínimos: \rTabela = CR_TITULO e \rParâmetros"
                   " = :pCOD_EMP,:pCOD_DIV,:pTITULO,:pSERIE,:pTIPO"_s;
    // These are plain substring tests. The trailing space lets a name such as UPDATED_AT pass,
    // while "*" has none and so also refuses COUNT(*) and a multiplication.
    for (const QString &proibido :
         {u"UPDATE "_s, u"DELETE "_s, u"INSERT "_s, u"BEGIN TRAN"_s, u"COMMIT"_s, u"ROLLBACK"_s,
          u"DROP "_s, u"USE "_s, u"TRUNCATE "_s, u"*"_s})
        if (sql.contains(proibido))
            return u"Instrução contém comandos inválidos"_s;
    // The keyword list misses many writes; the read-only runner is what keeps the data safe.
    try {
        // The values are placeholders: zeros and empty texts are enough to make the database parse
        // and run the statement. The rows are ignored, so a query that finds nothing is still
        // accepted.
        db::runStoredSelect(db, texto,
                            {{u"PCOD_EMP"_s, 0},
                             {u"PCOD_DIV"_s, 0},
                             {u"PTITULO"_s, 0},
                             {u"PTIPO"_s, QString()},
                             {u"PSERIE"_s, QString()}},
                            1);
    } catch (const Error &e) {
        return u"Ocorreu um erro ao executar a instrução.\r Msg Orig.: "_s + e.message();
    }
    return {};
}

} // namespace tarvo::collection
