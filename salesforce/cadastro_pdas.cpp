/*
 * Loads, copies, checks, stores and deletes handhelds, each held as a map from column name to
 * value plus its child lists. GravaCadastroPdas locks the codes and the row, then runs the checks,
 * NormalizaCadastroPdas, the row write and the list writes in one retried transaction, and
 * refreshes the structure tree before the commit. Refused input mostly comes back as a message
 * with the field to correct; a missing right or a value its column cannot take is thrown. The
 * remaining functions serve lists and single checks. Queries keyed by ID_PDA alone rely on a code
 * being unique across companies.
 */
#include "salesforce/cadastro_pdas.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/number_text.h"
#include "framework/core/validators.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/like_pattern.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "salesforce/estrutura_pdas.h"
#include "salesforce/pdas_config.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

constexpr int kSenhaPda = 15; // what the device takes
// Kept apart from the row: the password, the sealed password a copy carries, and the columns
// only other routines write.
const QStringList kForaDaLinha{u"COD_EMP"_s, u"ID_PDA"_s, u"SENHA_PDA"_s, u"SENHA_SELADA"_s,
                               u"VERSAO_AFV"_s, u"COD_TREE"_s};

// The declared table is what colunasDaLinha builds its SQL from, so a missing declaration stops
// the save with an Error instead of writing a partial row.
const db::TableDef &tabelaPda()
{
    const db::TableDef *t = db::findTable(u"PDAS_PDA"_s);
    if (!t)
        throw Error(u"Tabela PDAS_PDA não declarada."_s);
    return *t;
}

// The user comes from the application context and the right is looked up for the current company.
// The callers run this before they open a transaction, so a user without the right takes no locks.
void exigeDireitoPdas(db::Database &db, app::Direito direito)
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    app::exigeDireitoRotina(db, db::currentCompany(), u.userCode, SistemaAdmAfv(),
                            u"Cadastro PDAs"_s, direito);
}

// A numeric 0 counts as filled, since its text is "0". Checks for which 0 means no choice, such as
// the one on COD_FIL_ESTOQ, compare the number instead.
bool vazio(const QVariant &v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// The value as its column takes it; a text too long or a number that is no number is refused
// naming the column.
QVariant valorDaColuna(const db::ColumnDef &c, const QVariant &v)
{
    // An empty value becomes a null typed after its column: Int for an integer column, QString for
    // every other kind.
    if (vazio(v))
        return QVariant(QMetaType(c.kind == db::ColumnKind::Integer ? QMetaType::Int
                                                                    : QMetaType::QString));
    const QString texto = v.toString().trimmed();
    bool ok = true;
    switch (c.kind) {
    case db::ColumnKind::Integer: {
        // A value that is already an Int is taken as it is; anything else must parse whole, so
        // "12" gives 12 and "1,5" is refused.
        const int n = v.typeId() == QMetaType::Int ? v.toInt() : texto.toInt(&ok);
        if (!ok)
            throw Error(u"O campo %1 deve ser um número inteiro."_s.arg(c.name));
        return n;
    }
    case db::ColumnKind::Numeric:
    case db::ColumnKind::Float: {
        // A typed number is read as the clerk writes it ("1,5").
        if (v.typeId() == QMetaType::QString) {
            const std::optional<double> digitado = ValorDigitado(texto);
            if (!digitado)
                throw Error(u"O campo %1 deve ser um número."_s.arg(c.name));
            return *digitado;
        }
        const double n = v.toDouble(&ok);
        if (!ok)
            throw Error(u"O campo %1 deve ser um número."_s.arg(c.name));
        return n;
    }
    default:
        // A declared length of 0 skips the check. The length is measured on the trimmed text,
        // which is also what gets stored.
        if (c.length > 0 && texto.size() > c.length)
            throw Error(u"O valor de %1 passa de %2 caracteres."_s.arg(c.name).arg(c.length));
        return texto;
    }
}

std::optional<RecusaPda> recusa(const QString &mensagem, const QString &campo)
{
    return RecusaPda{mensagem, campo};
}

// Builds the code and name joined by a dash; for a branch that is not found the name is empty, and
// code 3 gives "3-".
QString textoFilial(db::Database &db, int codFil)
{
    const QString nome = db.scalar(u"SELECT RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? AND"
                                   " COD_DIV = ?"_s,
                                   {db::currentCompany(), codFil})
                             .toString()
                             .trimmed();
    return QString::number(codFil) + u"-"_s + nome;
}

// The code must be digits because ProximoIdPda and the numeric order of ListaPdas turn it into a
// number.
std::optional<RecusaPda> validaIdentificacao(const CadastroPdas &c)
{
    static const QRegularExpression digitos(u"^[0-9]+$"_s);
    if (c.texto(u"ID_PDA"_s).isEmpty())
        return recusa(u"Informe o código do PDA!"_s, u"ID_PDA"_s);
    if (!digitos.match(c.texto(u"ID_PDA"_s)).hasMatch())
        return recusa(u"O código do PDA deve conter somente dígitos!"_s, u"ID_PDA"_s);
    if (c.texto(u"MODELO"_s).isEmpty())
        return recusa(u"Informe a descrição do PDA!"_s, u"MODELO"_s);
    if (c.texto(u"FTP_SINCRON"_s).isEmpty())
        return recusa(u"Informe o diretório de sincronização do PDA!"_s, u"FTP_SINCRON"_s);
    return std::nullopt;
}

// `senhaGravada` tells whether a password exists outside the typed field; ValidaCamposPda works it
// out, so this function needs no database.
std::optional<RecusaPda> validaTransferencia(const CadastroPdas &c, bool senhaGravada)
{
    const bool palm = c.texto(u"TIPO_SO"_s) == u"P"_s;
    const std::pair<const char16_t *, const char16_t *> palmObrigatorios[] = {
        {u"SERVICENAME", u"Informe o service name do PDA!"},
        {u"TIME_OUT", u"Informe o time out do PDA!"},
        {u"DELAY_FTP", u"Informe o delay do PDA!"},
        {u"TAMANHO_BLOCO", u"Informe o tamanho do bloco do PDA!"}};
    // These four fields are asked for when TIPO_SO is "P"; other systems pass with them empty.
    for (const auto &[coluna, mensagem] : palmObrigatorios)
        if (palm && vazio(c.pda.value(QString::fromUtf16(coluna))))
            return recusa(QString::fromUtf16(mensagem), QString::fromUtf16(coluna));
    // Comparing the number catches both an empty field and the 0 that NovoCadastroPdas and
    // NormalizaCadastroPdas put there for no branch.
    if (c.marcado(u"HABESTOQFIL"_s) && c.pda.value(u"COD_FIL_ESTOQ"_s).toInt() <= 0)
        return recusa(u"Informe a filial do estoque!"_s, u"COD_FIL_ESTOQ"_s);
    // A missing TIPO_HISTORICO_VENDAS also converts to 0 and so brings the quantity check in. The
    // accepted quantities run from 0 to 8, both included.
    if (c.pda.value(u"TIPO_HISTORICO_VENDAS"_s).toInt() == 0) {
        const QVariant qtd = c.pda.value(u"QTDPEDFAT"_s);
        if (vazio(qtd))
            return recusa(u"Informe a qtd. de pedidos faturados permitidos do PDA!"_s,
                          u"QTDPEDFAT"_s);
        if (qtd.toInt() > 8)
            return recusa(u"Qtd. de Pedidos Faturadas não deve ser maior que 8!"_s, u"QTDPEDFAT"_s);
        if (qtd.toInt() < 0)
            return recusa(u"Qtd. de Pedidos Faturadas não deve ser menor que 0!"_s, u"QTDPEDFAT"_s);
    }
    if (c.texto(u"DIRTEMPDOWNLOADPDB"_s).isEmpty())
        return recusa(u"Informe o Diretório Temporário de download PDB do PDA!"_s,
                      u"DIRTEMPDOWNLOADPDB"_s);
    if (c.texto(u"USUARIO_PDA"_s).isEmpty())
        return recusa(u"Informe o usuário do PDA!"_s, u"USUARIO_PDA"_s);
    // A blank field is accepted when a password is already there, because the save then keeps it.
    if (c.texto(u"SENHA_PDA"_s).isEmpty() && !senhaGravada)
        return recusa(u"Informe a senha do PDA!"_s, u"SENHA_PDA"_s);
    if (c.texto(u"SENHA_PDA"_s).size() > kSenhaPda)
        return recusa(u"O valor de SENHA_PDA passa de %1 caracteres."_s.arg(kSenhaPda),
                      u"SENHA_PDA"_s);
    if (c.texto(u"HAB_VER_CRED_CLI"_s).isEmpty())
        return recusa(u"Informe o tipo de validação de créd. do cliente do PDA!"_s,
                      u"HAB_VER_CRED_CLI"_s);
    return std::nullopt;
}

// Handhelds whose TIPO_SO is not "P" skip all of this, the synchronisation hours included. For the
// others, the ready-delivery fields are checked when HAB_PRONTA_ENTREGA is marked.
std::optional<RecusaPda> validaProntaEntrega(db::Database &db, const CadastroPdas &c)
{
    if (c.texto(u"TIPO_SO"_s) != u"P"_s)
        return std::nullopt;
    if (c.marcado(u"SINC_AUTO"_s) && c.horarios.isEmpty())
        return recusa(u"Informe a hora programada da sincronização!"_s, u"PDA_SINC_AUTO"_s);
    if (!c.marcado(u"HAB_PRONTA_ENTREGA"_s))
        return std::nullopt;
    if (vazio(c.pda.value(u"FIL_PRONTA_ENTREGA"_s)))
        return recusa(u"Informe a Filial da Pronta entrega!"_s, u"FIL_PRONTA_ENTREGA"_s);
    if (c.texto(u"UF_PRONTA_ENTREGA"_s).isEmpty())
        return recusa(u"Informe o estado da Filial Pronta Entrega!"_s, u"UF_PRONTA_ENTREGA"_s);
    // One branch serves one handheld of the company, and the handheld's own code is excluded so
    // that saving it again is not refused. A copy still carries its source's branch and is stopped
    // here until another is chosen.
    if (const auto emUso = FilialProntaEntregaEmUso(
            db, c.pda.value(u"FIL_PRONTA_ENTREGA"_s).toInt(), c.texto(u"ID_PDA"_s)))
        return recusa(*emUso, u"FIL_PRONTA_ENTREGA"_s);
    if (vazio(c.pda.value(u"COD_TRAT_FISC_ESTADO"_s)))
        return recusa(u"Informe o Tratamento Fiscal para Venda dentro do Estado!"_s,
                      u"COD_TRAT_FISC_ESTADO"_s);
    if (vazio(c.pda.value(u"COD_TRAT_FISC_FORA_ESTADO"_s)))
        return recusa(u"Informe o Tratamento Fiscal para Venda fora do Estado!"_s,
                      u"COD_TRAT_FISC_FORA_ESTADO"_s);
    if (c.texto(u"HAB_CX_VDR"_s).isEmpty())
        return recusa(u"Informe se Habilita ou não Cx Vendedor!"_s, u"HAB_CX_VDR"_s);
    return std::nullopt;
}

// With no structure registered there is nothing to belong to, and the handheld passes without
// these fields.
std::optional<RecusaPda> validaEstrutura(db::Database &db, const CadastroPdas &c)
{
    if (!EstruturaCadastrada(db))
        return std::nullopt;
    if (vazio(c.pda.value(u"ID_ESTRUTURA"_s)))
        return recusa(u"Informe a qual Estrutura o PDA pertence! Operação cancelada."_s,
                      u"ID_ESTRUTURA"_s);
    const QString superior = c.texto(u"COD_SUPERIOR_ESTREMP"_s);
    if (c.marcado(u"PREPOSTO"_s) && superior.isEmpty())
        return recusa(u"Informe o PDA Superior ou desmarque a opção Preposto!\nOperação cancelada."_s,
                      u"COD_SUPERIOR_ESTREMP"_s);
    // A superior under the handheld itself would make its path endless.
    if (SuperiorFormaCiclo(db, c.texto(u"ID_PDA"_s), superior))
        return recusa(u"O PDA Superior não pode ser o próprio PDA nem um de seus subordinados!\n"
                      u"Operação cancelada."_s,
                      u"COD_SUPERIOR_ESTREMP"_s);
    return std::nullopt;
}

std::optional<RecusaPda> validaCorteEEmail(db::Database &db, const CadastroPdas &c)
{
    if (c.marcado(u"HAB_CORTE_DT_ENTREGA"_s)) {
        const QString hora = c.texto(u"HORARIO_CORTE_DT_ENTREGA"_s);
        if (hora.isEmpty())
            return recusa(u"Informe o horário para o corte da data de entrega!\nOperação cancelada."_s,
                          u"HORARIO_CORTE_DT_ENTREGA"_s);
        if (hora.size() != 5)
            return recusa(u"Informe um horário válido para corte da data de entrega!\n"
                          u"Operação cancelada."_s,
                          u"HORARIO_CORTE_DT_ENTREGA"_s);
    }
    // The address is optional, so an empty one ends the checks here and is never compared with the
    // other handhelds.
    const QString email = c.texto(u"EMAIL"_s);
    if (email.isEmpty())
        return std::nullopt;
    if (const QString motivo = MotivoEmailInvalido(email); !motivo.isEmpty())
        return recusa(motivo, u"EMAIL"_s);
    // An address may appear once per company, in whatever case it was typed. The handheld's own
    // code is excluded so that it can be saved again, and the ORDER BY makes the message name the
    // lowest code when several match.
    const QVariant outro = db.scalar(u"SELECT ID_PDA FROM PDAS_PDA WHERE COD_EMP = ? AND"
                                     " UPPER(EMAIL) = UPPER(?) AND ID_PDA <> ? ORDER BY ID_PDA"_s,
                                     {db::currentCompany(), email, c.texto(u"ID_PDA"_s)});
    if (!vazio(outro))
        return recusa(u"Endereço de e-mail já foi cadastrado para o PDA "_s +
                          outro.toString().trimmed() +
                          u".\ne não pode ser repetido. Operação cancelada!"_s,
                      u"EMAIL"_s);
    return std::nullopt;
}

} // namespace

// Builds the starting values of a new handheld without reading the database. The code, the name
// and the other required fields stay unset, so the record does not pass ValidaCamposPda until they
// are filled.
CadastroPdas NovoCadastroPdas()
{
    CadastroPdas c;
    const std::pair<const char16_t *, QVariant> padroes[] = {
        {u"TIPO_SO", u"P"_s},          {u"ATIVO", u"S"_s},           {u"ZAVODIVADAZ", u"N"_s},
        {u"PREPOSTO", u"N"_s},         {u"TIPO_HISTORICO_VENDAS", 0}, {u"HAB_WEB_SOMENTE_CONSULTA", u"N"_s},
        {u"HAB_WEB_INCORPORAR_CLIENTE", u"N"_s}, {u"TIPO_PESQ_PRODUTO", 1}, {u"MODELO_CAPTA_PD", u"0"_s},
        {u"HAB_ALT_PERC_COMISSAO_ITEMVDA", 0}, {u"BLOQ_QTD_VDA_SUP_SALDO_EST", 0},
        {u"HAB_ALT_PERC_DESC_ITEMVDA", 0}, {u"HAB_ENVIO_PD_EMAIL", u"S"_s},
        {u"HAB_VIS_ULT_COMPRAS", u"S"_s}, {u"HAB_VIS_PRODS_POSITIV", u"S"_s},
        {u"COD_FIL_ESTOQ", 0},         {u"HABILITA_RELATORIOS", u"0"_s},
        {u"TICKET_MED_XX_MESES", 1},   {u"COMPRA_MED_XX_MESES", 1},  {u"TIPO_RKG_CLIENTE", 0},
        {u"RKG_CLIENTE_TOP_XXX", 100}, {u"RKG_CLIENTE_LAST_XXX", 100}, {u"TIPO_RKG_PRODUTO", 0},
        {u"RKG_PRODUTO_TOP_XXX", 100}, {u"RKG_PRODUTO_LAST_XXX", 100}};
    for (const auto &[coluna, valor] : padroes)
        c.pda.insert(QString::fromUtf16(coluna), valor);
    // Every other flag of the handheld starts off.
    for (const char16_t *flag :
         {u"HAB_SINC_AUTO_PD_FECHTO", u"VERBA_BONIFIC", u"HAB_BLOQ_VR_MIN", u"ALTCONDPAGTO",
          u"ALTVLRVENDA", u"ALT_LSTPRC", u"HABLISTAPRECOPROD", u"HAB_VLR_PADRAO_PROD", u"HAB_CX_VDR",
          u"BLOQ_UNID_PROD", u"HAB_BLOQ_MARGEM_MIN_LUCRO", u"HABVLRCOMPRA", u"HAB_CONFVLRVENDANEGOC",
          u"HAB_BLOQ_PRECOMAXIMO", u"HAB_PERC_VERBA", u"HAB_PROD_EXCLUSIVO", u"PROD_VINCLSTPRECO",
          u"HAB_METAS_VENDEDOR", u"HAB_CORTE_DT_ENTREGA", u"CPG_INTERVALO", u"HAB_HIERARQ_CPG",
          u"HAB_LSTPRC_PDR_MESTREPD", u"HAB_DESCONTO_PDR_MESTREPD", u"HAB_BLOQ_ITN_CLIENTE",
          u"SINC_AUTO", u"HAB_PRONTA_ENTREGA", u"HABESTOQFIL", u"HAB_SELECAO_FILIAL_ATEND",
          u"HABPALMGERENTE", u"HAB_SUPERVISOR", u"SUPD_CONSIDERA_PDCANC_CORTE"})
        c.pda.insert(QString::fromUtf16(flag), u"N"_s);
    // Setting the reports makes the first save write a PDAS_RELATORIOS row; gravaListas leaves
    // that table alone when they are unset.
    c.relatorios = RelatoriosPda{};
    return c;
}

// Gathers the row and its five child tables for the current company; nullopt means that the
// company has no such handheld. The result can go back to GravaCadastroPdas as it is.
std::optional<CadastroPdas> LeCadastroPdas(db::Database &db, const QString &idPda)
{
    QSqlQuery q = db.exec(u"SELECT * FROM PDAS_PDA WHERE COD_EMP = ? AND ID_PDA = ?"_s,
                          {db::currentCompany(), idPda.trimmed()});
    if (!q.next())
        return std::nullopt;
    CadastroPdas c;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) {
        // PostgreSQL returns unquoted column names in lower case, while the map's keys are looked
        // up in upper case.
        const QString coluna = r.fieldName(i).toUpper();
        // The password is left out of the map. A record that is loaded and saved again thus has a
        // blank password field, which the save reads as keeping the stored one.
        if (coluna != u"SENHA_PDA"_s)
            c.pda.insert(coluna, q.value(i).isNull() ? QVariant() : q.value(i));
    }
    const QString id = c.texto(u"ID_PDA"_s);
    const int empresa = db::currentCompany();
    QSqlQuery h = db.exec(u"SELECT HORA_AUTO FROM PDA_SINC_AUTO WHERE COD_EMP = ? AND ID_PDA = ?"
                          " ORDER BY HORA_AUTO"_s,
                          {empresa, id});
    while (h.next())
        c.horarios << h.value(0).toString().trimmed();
    QSqlQuery g = db.exec(u"SELECT COD_VEND FROM PDA_PDAS_GERVEND WHERE ID_PDA = ? ORDER BY COD_VEND"_s,
                          {id});
    while (g.next())
        c.vendedoresGerente << g.value(0).toInt();
    QSqlQuery f = db.exec(u"SELECT COD_FIL, ORDEM, NOME_EXIBICAO, HAB_PRONTAENTREGA FROM"
                          " PDAS_FILIAL_ATEND WHERE COD_EMP = ? AND ID_PDA = ? ORDER BY COD_FIL, ORDEM"_s,
                          {empresa, id});
    while (f.next())
        c.filiais.append({f.value(0), f.value(1).toString(), f.value(2).toString().trimmed(),
                          f.value(3).toString().trimmed()});
    QSqlQuery rel = db.exec(u"SELECT REL_CLISEMVENDAS, REL_CURVAABC_VENDAS, REL_POSICAOFINANCEIRA,"
                            " REL_PRONTAENTREGA FROM PDAS_RELATORIOS WHERE ID_PDA = ?"_s,
                            {id});
    // Without a stored row the reports are not assigned here, and gravaListas can then tell that
    // there is nothing to replace.
    if (rel.next())
        c.relatorios = RelatoriosPda{rel.value(0).toString(), rel.value(1).toString(),
                                     rel.value(2).toString(), rel.value(3).toString()};
    // The LEFT JOIN keeps a supervisor's row whose movement type is no longer registered; its
    // APELIDO then comes back empty.
    QSqlQuery s = db.exec(u"SELECT S.COD_TIPO_OP, T.APELIDO, S.HAB_VENDA, S.HAB_DEVOL, S.HAB_BONIF"
                          " FROM PDAS_SUPER_TPMOVTO S LEFT JOIN VD_TIPOMOVTO T ON"
                          " T.COD_EMP = S.COD_EMP AND T.COD_TIPO_OP = S.COD_TIPO_OP"
                          " WHERE S.COD_EMP = ? AND S.ID_PDA = ? ORDER BY S.COD_TIPO_OP"_s,
                          {empresa, id});
    while (s.next())
        c.tiposSupervisor.append({s.value(0).toInt(), s.value(1).toString().trimmed(),
                                  s.value(2).toString(), s.value(3).toString(),
                                  s.value(4).toString()});
    return c;
}

// Runs the checks in a fixed order and returns the first refusal. `codigoGravado` is empty for a
// new handheld. The list rows are not checked one by one here; validaListas does that during the
// save.
std::optional<RecusaPda> ValidaCamposPda(db::Database &db, const CadastroPdas &c,
                                         const QString &codigoGravado)
{
    if (auto r = validaIdentificacao(c))
        return r;
    // A password counts as present when a copy brought one sealed or when the stored row has one.
    // For a new handheld the short circuit skips the query, since there is no row to ask.
    const bool senhaGravada =
        !c.texto(u"SENHA_SELADA"_s).isEmpty() ||
        (!codigoGravado.isEmpty() &&
         !vazio(db.scalar(u"SELECT SENHA_PDA FROM PDAS_PDA WHERE COD_EMP = ? AND ID_PDA = ?"_s,
                          {db::currentCompany(), codigoGravado.trimmed()})));
    if (auto r = validaTransferencia(c, senhaGravada))
        return r;
    if (auto r = validaProntaEntrega(db, c))
        return r;
    if (c.marcado(u"HAB_SELECAO_FILIAL_ATEND"_s) && c.filiais.isEmpty())
        return recusa(u"Múltiplos CDs (Filiais) deve conter ao menos um registro!"_s,
                      u"PDAS_FILIAL_ATEND"_s);
    if (c.marcado(u"HAB_BLOQ_VR_MIN"_s) && vazio(c.pda.value(u"VR_MIN_BLOQUEIO"_s)))
        return recusa(u"Informe o Valor Mínimo de Bloqueio do Pedido!"_s, u"VR_MIN_BLOQUEIO"_s);
    if (auto r = validaEstrutura(db, c))
        return r;
    return validaCorteEEmail(db, c);
}

// Runs after the checks and before the write, on its own copy. Assigning through c.pda[...] also
// creates a missing key, and a key that is present gets written: UF_PRONTA_ENTREGA goes to the row
// even when the caller never set it.
CadastroPdas NormalizaCadastroPdas(db::Database &db, CadastroPdas c)
{
    // The folder is stored with its closing backslash, so "C:\TEMP" becomes "C:\TEMP\" and an
    // empty one stays empty. The added character counts towards the column's length, which
    // valorDaColuna checks afterwards.
    QString pasta = c.texto(u"DIRTEMPDOWNLOADPDB"_s);
    if (!pasta.isEmpty() && !pasta.endsWith(u'\\'))
        pasta += u'\\';
    c.pda[u"DIRTEMPDOWNLOADPDB"_s] = pasta;
    for (const char16_t *maiuscula : {u"MODELO", u"USUARIO_PDA", u"SENHA_PDA", u"UF_PRONTA_ENTREGA"})
        c.pda[QString::fromUtf16(maiuscula)] = c.texto(QString::fromUtf16(maiuscula)).toUpper();
    // This flag follows HAB_BLOQ_MARGEM_MIN_LUCRO; whatever the caller put in it is overwritten.
    c.pda[u"HABVLRCOMPRA"_s] = c.marcado(u"HAB_BLOQ_MARGEM_MIN_LUCRO"_s) ? u"S"_s : u"N"_s;
    // A branch left over from an earlier choice is dropped once the handheld has no branch stock.
    if (!c.marcado(u"HABESTOQFIL"_s))
        c.pda[u"COD_FIL_ESTOQ"_s] = 0;
    if (!EstruturaCadastrada(db))
        c.pda[u"PREPOSTO"_s] = u"N"_s;
    return c;
}

namespace {

// The row's columns the save writes, each as its column takes it.
QList<std::pair<QString, QVariant>> colunasDaLinha(const CadastroPdas &c)
{
    // The names come from the table's declaration, so a key that is no declared column is ignored
    // and never reaches the SQL text. A key missing from the map leaves its column out, and an
    // update then keeps the stored value; a key with an empty value writes a null.
    QList<std::pair<QString, QVariant>> r;
    for (const db::ColumnDef &col : tabelaPda().columns)
        if (!kForaDaLinha.contains(col.name) && c.pda.contains(col.name))
            r.append({col.name, valorDaColuna(col, c.pda.value(col.name))});
    return r;
}

// Another handheld of any company under this code.
std::optional<RecusaPda> codigoEmUso(db::Database &db, const QString &id)
{
    // There is no filter on the company because a code may be used once in the whole database.
    // GravaCadastroPdas asks this for new handhelds alone; a stored one would find its own row.
    QSqlQuery q = db.exec(u"SELECT COD_EMP FROM PDAS_PDA WHERE ID_PDA = ? ORDER BY COD_EMP"_s, {id});
    if (!q.next())
        return std::nullopt;
    return recusa(u"O código "_s + id + u" já está cadastrado para o PDA da empresa "_s +
                      q.value(0).toString() + u". Operação cancelada!"_s,
                  u"ID_PDA"_s);
}

// Writes the row first and the password after it, so the second UPDATE finds the row of a new
// handheld too. Runs inside the caller's transaction with values already checked and normalised.
void gravaLinhaPda(db::Database &db, const CadastroPdas &c, const QString &id, bool novo)
{
    const int empresa = db::currentCompany();
    const QList<std::pair<QString, QVariant>> colunas = colunasDaLinha(c);
    QStringList nomes;
    QVariantList valores;
    for (const auto &[nome, valor] : colunas) {
        nomes << nome;
        valores << valor;
    }
    if (novo) {
        // The two key marks are written out and one more is repeated for each name: with two names
        // the text becomes "(?, ?, ?, ?)". The keys are bound first here and last in the UPDATE.
        db.write(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, "_s + nomes.join(u", "_s) +
                     u") VALUES (?, ?"_s + QString(u", ?"_s).repeated(nomes.size()) + u")"_s,
                 QVariantList{empresa, id} + valores);
    } else if (!nomes.isEmpty()) {
        // With no columns to set, the statement would have an empty SET list, so it is skipped.
        db.write(u"UPDATE PDAS_PDA SET "_s + nomes.join(u" = ?, "_s) +
                     u" = ? WHERE COD_EMP = ? AND ID_PDA = ?"_s,
                 valores + QVariantList{empresa, id});
    }
    // A typed password wins over the sealed one that a copy carries. With neither, the stored
    // password is left as it is.
    QString selada = c.texto(u"SENHA_SELADA"_s);
    if (!c.texto(u"SENHA_PDA"_s).isEmpty())
        selada = db::sealCredential(db, c.texto(u"SENHA_PDA"_s));
    if (!selada.isEmpty())
        db.write(u"UPDATE PDAS_PDA SET SENHA_PDA = ? WHERE COD_EMP = ? AND ID_PDA = ?"_s,
                 {selada, empresa, id});
}

// Replaces the whole list, so an empty one clears it. The rows must have passed ValidaFilialAtend,
// because toInt() would turn an ORDEM that is no number into 0. The delete and the inserts need
// the caller's transaction around them.
void gravaFiliais(db::Database &db, const QList<FilialAtendPda> &filiais, const QString &id)
{
    const int empresa = db::currentCompany();
    db.write(u"DELETE FROM PDAS_FILIAL_ATEND WHERE COD_EMP = ? AND ID_PDA = ?"_s, {empresa, id});
    for (const FilialAtendPda &f : filiais)
        db.write(u"INSERT INTO PDAS_FILIAL_ATEND (COD_EMP, ID_PDA, COD_FIL, ORDEM, NOME_EXIBICAO,"
                 " HAB_PRONTAENTREGA) VALUES (?, ?, ?, ?, ?, ?)"_s,
                 {empresa, id, f.COD_FIL.toInt(), f.ORDEM.trimmed().toInt(),
                  f.NOME_EXIBICAO.trimmed(), f.HAB_PRONTAENTREGA});
}

// Each list is deleted and written again, so what the record holds becomes the full stored list
// and a row missing from it is gone. A caller has to pass the complete lists, not just the
// changes.
void gravaListas(db::Database &db, const CadastroPdas &c, const QString &id)
{
    const int empresa = db::currentCompany();
    db.write(u"DELETE FROM PDA_SINC_AUTO WHERE COD_EMP = ? AND ID_PDA = ?"_s, {empresa, id});
    for (const QString &hora : c.horarios)
        db.write(u"INSERT INTO PDA_SINC_AUTO (COD_EMP, ID_PDA, HORA_AUTO) VALUES (?, ?, ?)"_s,
                 {empresa, id, hora.trimmed()});
    db.write(u"DELETE FROM PDA_PDAS_GERVEND WHERE ID_PDA = ?"_s, {id});
    for (int vendedor : c.vendedoresGerente)
        db.write(u"INSERT INTO PDA_PDAS_GERVEND (ID_PDA, COD_VEND) VALUES (?, ?)"_s, {id, vendedor});
    gravaFiliais(db, c.filiais, id);
    db.write(u"DELETE FROM PDAS_SUPER_TPMOVTO WHERE COD_EMP = ? AND ID_PDA = ?"_s, {empresa, id});
    for (const TipoMovtoSupervisor &t : c.tiposSupervisor)
        db.write(u"INSERT INTO PDAS_SUPER_TPMOVTO (COD_EMP, ID_PDA, COD_TIPO_OP, HAB_VENDA,"
                 " HAB_DEVOL, HAB_BONIF) VALUES (?, ?, ?, ?, ?, ?)"_s,
                 {empresa, id, t.COD_TIPO_OP, t.HAB_VENDA, t.HAB_DEVOL, t.HAB_BONIF});
    // Unset reports leave the stored row untouched, unlike the lists above, where empty means
    // cleared.
    if (c.relatorios) {
        db.write(u"DELETE FROM PDAS_RELATORIOS WHERE ID_PDA = ?"_s, {id});
        db.write(u"INSERT INTO PDAS_RELATORIOS (ID_PDA, REL_CLISEMVENDAS, REL_CURVAABC_VENDAS,"
                 " REL_POSICAOFINANCEIRA, REL_PRONTAENTREGA) VALUES (?, ?, ?, ?, ?)"_s,
                 {id, c.relatorios->REL_CLISEMVENDAS, c.relatorios->REL_CURVAABC_VENDAS,
                  c.relatorios->REL_POSICAOFINANCEIRA, c.relatorios->REL_PRONTAENTREGA});
    }
}

// The list rows as their rules check them one by one (a copy's rows too).
std::optional<RecusaPda> validaListas(db::Database &db, const CadastroPdas &c)
{
    // Each seller is compared with those before it, so the second of a pair is the one refused: in
    // 5, 7, 5 the third is checked against 5 and 7. The branches below work the same way.
    for (int i = 0; i < c.vendedoresGerente.size(); ++i)
        if (const auto m = ValidaVendedorGerente(db, c.texto(u"ID_PDA"_s), c.vendedoresGerente[i],
                                                 c.vendedoresGerente.mid(0, i)))
            return recusa(*m, u"PDA_PDAS_GERVEND"_s);
    for (int i = 0; i < c.filiais.size(); ++i)
        if (auto r = ValidaFilialAtend(c.filiais[i], c.filiais.mid(0, i)))
            return r;
    return std::nullopt;
}

// Serialises the handheld codes of every company (the table has no row to lock for a code not
// yet used).
void travaCodigos(db::Database &db)
{
    db::lockCounter(db, u"PDAS_PDA.ID_PDA"_s);
}

} // namespace

// Stores a new handheld when `codigoGravado` is blank and changes that handheld otherwise. On a
// refusal `recusa` is filled, ID_PDA stays unset and nothing has been written.
ResultadoGravaPdas GravaCadastroPdas(db::Database &db, const CadastroPdas &cadastro,
                                     const GravaPdasOpcoes &opcoes)
{
    const bool novo = opcoes.codigoGravado.trimmed().isEmpty();
    exigeDireitoPdas(db, novo ? app::Direito::Incluir : app::Direito::Alterar);
    ResultadoGravaPdas r;
    db::runWithRetries(db, [&] {
        // A retry runs the whole block again, so the result of the failed attempt is cleared
        // first.
        r = {};
        db::Transaction tx(db);
        // Taken before any code is chosen or looked up. Otherwise two desks could draw the same
        // next number, or both find a typed code free.
        travaCodigos(db);
        // Each attempt works on a fresh copy, because the steps below change the code and
        // normalise the fields; a retry has to start from what the caller passed.
        CadastroPdas c = cadastro;
        // A stored handheld keeps its code whatever the form holds. A copy still showing the
        // proposed code draws a new one here: if "12" was proposed and another desk has saved 12
        // since, the copy becomes "13". A code the user typed instead is kept and may be refused
        // as in use.
        if (!novo)
            c.pda[u"ID_PDA"_s] = opcoes.codigoGravado.trimmed();
        else if (!opcoes.codigoPropostoCopia.isEmpty() &&
                 c.texto(u"ID_PDA"_s) == opcoes.codigoPropostoCopia.trimmed())
            c.pda[u"ID_PDA"_s] = ProximoIdPda(db);
        const QString id = c.texto(u"ID_PDA"_s);
        // The row stays locked through the checks and the write, so two saves of one handheld
        // follow each other. A row deleted in the meantime ends in the Error below.
        if (!novo && db::lockRows(db, u"SELECT ID_PDA FROM PDAS_PDA WHERE COD_EMP = ? AND ID_PDA = ?"_s,
                                  {db::currentCompany(), id})
                         .next() == false)
            throw Error(u"PDA %1 não cadastrado."_s.arg(id));
        // The checks that read the database run after the locks, so they see what the previous
        // save left. The field checks come first, then the code, then the lists.
        r.recusa = ValidaCamposPda(db, c, opcoes.codigoGravado);
        if (!r.recusa && novo)
            r.recusa = codigoEmUso(db, id);
        if (!r.recusa)
            r.recusa = validaListas(db, c);
        if (r.recusa)
            return;
        // Has to follow the checks: it rewrites fields they look at, such as COD_FIL_ESTOQ and
        // PREPOSTO.
        c = NormalizaCadastroPdas(db, c);
        gravaLinhaPda(db, c, id, novo);
        gravaListas(db, c, id);
        // Comes after the row is written, as the tree depends on the superior just stored, and
        // before the commit, so that row and tree change together.
        AtualizaArvoreEstrutura(db);
        tx.commit();
        r.ID_PDA = id;
    });
    return r;
}

// Throws when the company has no such handheld. The lock makes a save of the same handheld wait,
// so no list rows are added while they are being deleted.
void ExcluiCadastroPdas(db::Database &db, const QString &idPda)
{
    exigeDireitoPdas(db, app::Direito::Excluir);
    const QString id = idPda.trimmed();
    const int empresa = db::currentCompany();
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        if (!db::lockRows(db, u"SELECT ID_PDA FROM PDAS_PDA WHERE COD_EMP = ? AND ID_PDA = ?"_s,
                          {empresa, id})
                 .next())
            throw Error(u"PDA %1 não cadastrado."_s.arg(id));
        // The code is unique over the database, so the rows keyed by it alone are this one's.
        db.write(u"DELETE FROM PDA_SINC_AUTO WHERE COD_EMP = ? AND ID_PDA = ?"_s, {empresa, id});
        db.write(u"DELETE FROM PDA_PDAS_GERVEND WHERE ID_PDA = ?"_s, {id});
        db.write(u"DELETE FROM PDAS_RELATORIOS WHERE ID_PDA = ?"_s, {id});
        db.write(u"DELETE FROM PDAS_SUPER_TPMOVTO WHERE COD_EMP = ? AND ID_PDA = ?"_s, {empresa, id});
        db.write(u"DELETE FROM PDAS_FILIAL_ATEND WHERE COD_EMP = ? AND ID_PDA = ?"_s, {empresa, id});
        // The row itself goes after its child rows, and the tree is refreshed once it is gone.
        db.write(u"DELETE FROM PDAS_PDA WHERE COD_EMP = ? AND ID_PDA = ?"_s, {empresa, id});
        AtualizaArvoreEstrutura(db);
        tx.commit();
    });
}

// One more than the highest code of all companies, with at least two digits: 7 gives "08", 99
// gives "100" and an empty table "01". Gaps are not filled. The number is reserved by nothing but
// the lock of travaCodigos; without it the result is a proposal that another desk may use first.
QString ProximoIdPda(db::Database &db)
{
    // Leading zeros are dropped first, so "09" reads as 9; a code of letters reads as none.
    const QVariant maior = db.scalar(u"SELECT MAX("_s +
                                     db.dialect().integerCode(u"LTRIM(TRIM(ID_PDA), '0')"_s) +
                                     u") FROM PDAS_PDA"_s);
    return QString::number(maior.toLongLong() + 1).rightJustified(2, u'0');
}

// Builds the copy in memory and writes nothing. The synchronisation hours, the managed sellers and
// the supervisor's movement types come along unchanged, and the save checks the sellers again
// under the new code.
CadastroPdas CopiaCadastroPdas(db::Database &db, const QString &idOrigem)
{
    std::optional<CadastroPdas> origem = LeCadastroPdas(db, idOrigem);
    if (!origem)
        throw Error(u"PDA %1 não cadastrado."_s.arg(idOrigem.trimmed()));
    CadastroPdas c = *origem;
    // The address cannot be repeated within the company, so a copy that kept it would be refused.
    for (const char16_t *fora : {u"EMAIL", u"VERSAO_AFV", u"COD_TREE"})
        c.pda.remove(QString::fromUtf16(fora));
    // LeCadastroPdas leaves the password out, so it is fetched here, still sealed. Under its own
    // key it counts as a password in ValidaCamposPda and reaches the new row without being
    // revealed.
    c.pda[u"SENHA_SELADA"_s] =
        db.scalar(u"SELECT SENHA_PDA FROM PDAS_PDA WHERE COD_EMP = ? AND ID_PDA = ?"_s,
                  {db::currentCompany(), idOrigem.trimmed()})
            .toString();
    // The caller passes this code on as `codigoPropostoCopia`, so that the save can tell an
    // untouched proposal from a typed code.
    c.pda[u"ID_PDA"_s] = ProximoIdPda(db);
    // The ready-delivery marks belong to the source handheld and are blank in the copy, here and
    // in the reports.
    for (FilialAtendPda &f : c.filiais)
        f.HAB_PRONTAENTREGA.clear();
    if (c.relatorios)
        c.relatorios->REL_PRONTAENTREGA.clear();
    return c;
}

// Returns the message to show, or nullopt when the seller may be added. The seller must belong to
// the current company.
std::optional<QString> ValidaVendedorGerente(db::Database &db, const QString &idPda, int codVend,
                                             const QList<int> &jaListados)
{
    if (db.scalar(u"SELECT COUNT(*) FROM VD_VENDEDOR WHERE COD_EMP = ? AND COD_VEND = ?"_s,
                  {db::currentCompany(), codVend})
            .toInt() == 0)
        return u"Vendedor selecionado não cadastrado!"_s;
    // A seller whose own handheld is this one is refused like one already listed, so the manager's
    // list holds other handhelds' sellers.
    const bool proprio = db.scalar(u"SELECT COUNT(*) FROM VD_VENDEDOR WHERE COD_EMP = ? AND"
                                   " COD_VEND = ? AND ID_PDA = ?"_s,
                                   {db::currentCompany(), codVend, idPda.trimmed()})
                             .toInt() > 0;
    if (jaListados.contains(codVend) || proprio)
        return u"Vendedor já está vinculado ao PDA selecionado!"_s;
    return std::nullopt;
}

// Stores the branch list alone, without the rest of the register. The rows are checked before the
// transaction opens, and an unknown handheld comes back as a refusal rather than an Error. An
// empty list removes all the stored rows.
std::optional<RecusaPda> GravaFiliaisAtendPda(db::Database &db, const QString &idPda,
                                              const QList<FilialAtendPda> &filiais)
{
    exigeDireitoPdas(db, app::Direito::Alterar);
    for (int i = 0; i < filiais.size(); ++i)
        if (auto r = ValidaFilialAtend(filiais[i], filiais.mid(0, i)))
            return r;
    const QString id = idPda.trimmed();
    bool gravado = false;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Only a stored handheld's rows are written; its row also orders two desks' lists.
        gravado = db::lockRows(db, u"SELECT ID_PDA FROM PDAS_PDA WHERE COD_EMP = ? AND ID_PDA = ?"_s,
                               {db::currentCompany(), id})
                      .next();
        if (gravado)
            gravaFiliais(db, filiais, id);
        tx.commit();
    });
    if (!gravado)
        return recusa(u"PDA %1 não cadastrado."_s.arg(id), u"ID_PDA"_s);
    return std::nullopt;
}

// `outras` holds the rows to compare with, without the one being checked; the callers pass the
// rows before it.
std::optional<RecusaPda> ValidaFilialAtend(const FilialAtendPda &f,
                                           const QList<FilialAtendPda> &outras)
{
    if (vazio(f.COD_FIL))
        return recusa(u"Filial deve ser informada."_s, u"COD_FIL"_s);
    if (f.ORDEM.trimmed().isEmpty())
        return recusa(u"Ordem deve ser informada."_s, u"ORDEM"_s);
    // gravaFiliais converts ORDEM with a plain toInt(), so a text that is no integer has to be
    // stopped here.
    bool inteiro = false;
    f.ORDEM.trimmed().toInt(&inteiro);
    if (!inteiro)
        return recusa(u"Ordem deve ser um inteiro."_s, u"ORDEM"_s);
    if (f.NOME_EXIBICAO.trimmed().isEmpty())
        return recusa(u"Nome de Exibição deve ser informado."_s, u"NOME_EXIBICAO"_s);
    if (f.NOME_EXIBICAO.trimmed().size() > 60)
        return recusa(u"O valor de NOME_EXIBICAO passa de 60 caracteres."_s, u"NOME_EXIBICAO"_s);
    // The pair has to be unique: branch 3 may appear with orders 1 and 2, but not twice with 1.
    // The comparison is by number, so "1" and "01" are the same order.
    for (const FilialAtendPda &o : outras)
        if (o.COD_FIL.toInt() == f.COD_FIL.toInt() && o.ORDEM.trimmed().toInt() == f.ORDEM.trimmed().toInt())
            return recusa(u"Filial e Ordem já cadastradas."_s, u"COD_FIL"_s);
    return std::nullopt;
}

// Returns the message naming the branch and the first handheld found, or nullopt when the branch
// is free. A handheld counts by its FIL_PRONTA_ENTREGA column alone, whatever its
// HAB_PRONTA_ENTREGA says.
std::optional<QString> FilialProntaEntregaEmUso(db::Database &db, int codFil, const QString &idPda)
{
    QSqlQuery q = db.exec(u"SELECT ID_PDA, MODELO FROM PDAS_PDA WHERE COD_EMP = ? AND"
                          " FIL_PRONTA_ENTREGA = ? AND ID_PDA <> ? ORDER BY ID_PDA"_s,
                          {db::currentCompany(), codFil, idPda.trimmed()});
    if (!q.next())
        return std::nullopt;
    return u"A Filial: "_s + textoFilial(db, codFil) + u" está cadastrada para o Palm: "_s +
           q.value(0).toString().trimmed() + u"-"_s + q.value(1).toString().trimmed();
}

// Lists the company's movement types not yet in `naLista`, in code order, ready to be appended.
// Only code and nickname are filled; the flags keep the defaults of the type.
QList<TipoMovtoSupervisor> TiposMovimentoSupervisorFaltantes(
    db::Database &db, const QList<TipoMovtoSupervisor> &naLista)
{
    QSqlQuery q = db.exec(u"SELECT COD_TIPO_OP, APELIDO FROM VD_TIPOMOVTO WHERE COD_EMP = ?"
                          " ORDER BY COD_TIPO_OP"_s,
                          {db::currentCompany()});
    QList<TipoMovtoSupervisor> r;
    while (q.next()) {
        const int codigo = q.value(0).toInt();
        const bool tem = std::any_of(naLista.begin(), naLista.end(),
                                     [codigo](const TipoMovtoSupervisor &t) {
                                         return t.COD_TIPO_OP == codigo;
                                     });
        if (!tem)
            r.append({codigo, q.value(1).toString().trimmed()});
    }
    return r;
}

// The seller comes from a LEFT JOIN: a handheld without one is still listed, with an invalid
// COD_VEND, and one bound to two sellers gives two rows.
QList<LinhaPda> ListaPdas(db::Database &db, const FiltroPdas &p)
{
    QString sql = u"SELECT P.ID_PDA, P.MODELO, P.TIPO_SO, P.ZAVODIVADAZ, P.FTP_SINCRON,"
                  " P.USUARIO_PDA, P.ATIVO, P.DIRTEMPDOWNLOADPDB, P.VERSAO_AFV, V.COD_VEND"
                  " FROM PDAS_PDA P LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND"
                  " V.ID_PDA = P.ID_PDA WHERE P.COD_EMP = ?"_s;
    QVariantList valores{db::currentCompany()};
    const QString texto = p.texto.trimmed();
    if (!p.todos && !texto.isEmpty()) {
        // The column text is picked from three fixed names, and the user's text is bound as a
        // value. The seller's code is cast to text so that the same LIKE or equality works on it;
        // searching by equality for "07" does not find seller 7.
        const QString coluna = p.coluna == FiltroPdas::Coluna::Codigo      ? u"P.ID_PDA"_s
                               : p.coluna == FiltroPdas::Coluna::Descricao ? u"UPPER(P.MODELO)"_s
                                                                             : u"CAST(V.COD_VEND AS VARCHAR(12))"_s;
        sql += u" AND "_s + coluna + (p.semelhanca ? db::likeOperator() : u" = ?"_s);
        // Upper-cased to match UPPER(P.MODELO), so the description is found in whatever case it is
        // typed.
        const QString valor = p.coluna == FiltroPdas::Coluna::Descricao ? texto.toUpper() : texto;
        valores << (p.semelhanca ? db::likeContains(valor) : valor);
    }
    // By number, "2" comes before "10", while text order puts "10" first. ID_PDA follows as a
    // tie-break for codes of equal value such as "9" and "09".
    sql += p.ordemNumerica
               ? u" ORDER BY "_s + db.dialect().integerCode(u"LTRIM(TRIM(P.ID_PDA), '0')"_s) +
                     u", P.ID_PDA, P.MODELO"_s
               : u" ORDER BY P.ID_PDA, P.MODELO"_s;
    QSqlQuery q = db.exec(sql, valores);
    QList<LinhaPda> r;
    while (q.next())
        r.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                  q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                  q.value(4).toString().trimmed(), q.value(5).toString().trimmed(),
                  q.value(6).toString().trimmed(), q.value(7).toString().trimmed(),
                  q.value(8).toString().trimmed(), q.value(9).isNull() ? QVariant() : q.value(9)});
    return r;
}

// True when `cliente` equals the identifier kept in the company's configuration, compared with
// case and without outer blanks. An empty argument or an empty configuration gives false before
// anything is decrypted, so two blanks never count as a match.
bool OpcoesWebDoCliente(db::Database &db, const QString &cliente)
{
    if (cliente.trimmed().isEmpty())
        return false;
    const QString guardado = db.scalar(u"SELECT ID_AUTENTICACAO_CLI FROM PDAS_CONFIG WHERE"
                                       " COD_EMP = ?"_s,
                                       {db::currentCompany()})
                                 .toString()
                                 .trimmed();
    if (guardado.isEmpty())
        return false;
    try {
        return db::revealClearCredential(db, guardado, [](const QString &) {}).trimmed() ==
               cliente.trimmed();
    } catch (const Error &) {
        // A workstation without the installation's key cannot tell: no options.
        return false;
    }
}

// "0" and "1" have a text; any other status, a blank one included, gives an empty string.
QString TextoStatusSuspensao(const QString &codStatus)
{
    const QString c = codStatus.trimmed();
    return c == u"0"_s ? u"Ativa"_s : c == u"1"_s ? u"Inativa"_s : QString();
}

// The same eight asterisks whatever the password, so its length does not show.
QString SenhaMascarada()
{
    return u"********"_s;
}

} // namespace tarvo::salesforce
