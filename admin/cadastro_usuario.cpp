/*
 * Reads, validates, saves and deletes the users of a company, along with their options, visible
 * branches and supervisors, and conference app access. One list of column and value pairs feeds
 * the SELECT, the INSERT and the UPDATE, and the option table extends it, so the three statements
 * stay in step. A save is validated before the transaction opens; inside it come the rights check,
 * the row or name locks, the user row, the dependent rows and, for a change, the audit entry.
 * Passwords travel apart from that list: the login password is hashed at creation only, and the
 * mail password is sealed and written just when one was typed. The remaining functions supply the
 * lists the register offers and send a test mail with settings that need not be saved yet.
 */
#include "admin/cadastro_usuario.h"

#include "framework/app/audit_log.h"
#include "framework/app/email_usuario.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/rights.h"
#include "framework/app/senha_usuario.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/kelm_ini.h"
#include "framework/db/row_lock.h"
#include "framework/db/schema.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <utility>

namespace tarvo::admin {

using namespace Qt::StringLiterals;

namespace {

// These two names label the audit rows of both the change and the deletion; kTabela is also the
// key for looking up the table's schema.
const QString kRotina = u"UF_frmUsuarios"_s;
const QString kTabela = u"TUSUARIOS"_s;

using Colunas = QList<std::pair<QString, QVariant>>;

// Empty text is stored as NULL. LeCadastroUsuario turns a NULL back into empty text, so the round
// trip loses nothing.
QVariant textoOuNulo(const QString &texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// Every column the register writes, but the keys and the passwords.
Colunas colunasGravadas(const CadastroUsuario &u)
{
    // A list of pairs and not a map, because names and values are later walked together and their
    // order must match. A column added here is written and selected at once, but LeCadastroUsuario
    // must also copy it into the record; otherwise the next save of a loaded user would overwrite
    // it with the field's default.
    Colunas c{{u"NOME"_s, u.nome},
              {u"APELIDO"_s, u.apelido},
              {u"ATIVO"_s, u.ativo},
              {u"DESC_FORA_LISTA_PERCENT_MAX"_s, u.descForaListaPercentMax},
              {u"TIPO_MOVTO_PADRAO"_s, u.tipoMovtoPadrao},
              {u"COD_VEND"_s, u.codVend},
              {u"TIPO_EXIBICAO"_s, u.tipoExibicao},
              {u"TIPO_MENU"_s, u.tipoMenu},
              {u"ESTILO_MENU"_s, u.estiloMenu},
              {u"COR_BARRA_SUPERIOR"_s, textoOuNulo(u.corBarraSuperior)},
              {u"COR_FONTE_BARRA_SUPERIOR"_s, textoOuNulo(u.corFonteBarraSuperior)},
              {u"EMAIL_HOST"_s, textoOuNulo(u.emailHost)},
              {u"EMAIL_ENDERECO"_s, textoOuNulo(u.emailEndereco)},
              {u"EMAIL_PORTA"_s, u.emailPorta},
              {u"EMAIL_CRIPTOGRAFIA"_s, textoOuNulo(u.emailCriptografia)},
              {u"HAB_ADMIN_MORVICREL"_s, textoOuNulo(u.habAdminMorvicrel)}};
    // An option missing from the map yields an empty string and therefore NULL in its column.
    for (const OpcaoUsuario &o : OpcoesUsuario())
        c.append({o.coluna, textoOuNulo(u.opcoes.value(o.coluna))});
    return c;
}

// The user's row as the audit trail keeps it (secret columns left out), under its lock.
QString imagemUsuario(db::Database &db, int empresa, int usuario)
{
    // The columns come from the declared schema, so a new column enters the audit image without a
    // change here, unless colunaSecreta holds it back.
    QStringList nomes;
    for (const db::ColumnDef &c : db::findTable(kTabela)->columns)
        if (!app::colunaSecreta(c.name))
            nomes << c.name;
    QSqlQuery q = db::lockRows(db,
                               u"SELECT %1 FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                               " COD_USER = ?"_s.arg(nomes.join(u", "_s)),
                               {empresa, usuario});
    // The empty result is the callers' sign that the user does not exist. A found row can't be
    // mistaken for it, since every column adds at least its name.
    if (!q.next())
        return {};
    QString image;
    for (int i = 0; i < nomes.size(); ++i) {
        const QVariant v = q.value(i);
        // Builds text such as "NOME: CAIXA|APELIDO: |"; a NULL and an empty string look the same
        // in it.
        image += nomes[i] + u": "_s + (v.isNull() ? QString() : v.toString()) + u"|"_s;
    }
    return image;
}

// Reserves a code within one company, so two companies may have users with the same number. It
// must run inside the caller's transaction, together with the insert that uses the code.
int proximoCodigoUsuario(db::Database &db, int empresa)
{
    // The same counter the framework's code reservation keeps for the column.
    const QString chave = u"TUSUARIOS.COD_USER"_s;
    // The lock comes before the MAX query, so that two saves at once don't work from the same
    // highest code.
    db::lockCounter(db, u"ProximoCodigo"_s, chave);
    const QVariant maior =
        db.scalar(u"SELECT MAX(COD_USER) FROM TUSUARIOS WHERE COD_EMPRESA = ?"_s, {empresa});
    // The highest code in use goes along with the company as the counter's scope. An empty table
    // or a negative maximum counts as 0.
    return int(db::nextCounterValue(db, chave, QString::number(empresa),
                                    maior.isNull() ? 0 : qMax<qint64>(0, maior.toLongLong())));
}

// Names are unique across all companies, as the query has no company filter; company and code
// serve only to exclude the user's own row. Case and outer spaces are ignored, so " caixa"
// collides with "CAIXA". The lock key is normalised just like the compared name, otherwise those
// two spellings would not wait for each other.
void exigeNomeUnico(db::Database &db, const CadastroUsuario &u, int codUser)
{
    // Two workstations saving one name at once: the second waits here and then finds the first.
    db::lockCounter(db, u"TUSUARIOS.NOME"_s, u.nome.trimmed().toUpper());
    const QVariant outro = db.scalar(u"SELECT COD_USER FROM TUSUARIOS WHERE UPPER(TRIM(NOME)) = ?"
                                     " AND NOT (COD_EMPRESA = ? AND COD_USER = ?)"_s,
                                     {u.nome.trimmed().toUpper(), u.codEmpresa, codUser});
    if (!outro.isNull())
        throw Error(u"Já existe um usuário cadastrado com o mesmo nome !"_s);
}

// Replaces the whole set: everything the user had is deleted and the lists in `u` are inserted, so
// an empty list removes all the visibility of that kind. A refusal halfway throws before the
// caller's commit.
void gravaVisibilidade(db::Database &db, const CadastroUsuario &u, int codUser)
{
    const QVariantList chave{u.codEmpresa, codUser};
    db.exec(u"DELETE FROM TUSUARIOS_VISFILIAL WHERE COD_EMP = ? AND COD_USER = ?"_s, chave);
    db.exec(u"DELETE FROM TUSUARIOS_VISSUPER WHERE COD_EMP = ? AND COD_USER = ?"_s, chave);
    for (int filial : u.filiais) {
        // The branch must belong to the user's company; a code that exists only in another company
        // is refused.
        if (db.scalar(u"SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                      {u.codEmpresa, filial})
                .isNull())
            throw Error(u"A filial %1 não pertence à empresa %2!"_s.arg(filial).arg(u.codEmpresa));
        db.exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES"
                " (?, ?, ?)"_s,
                {u.codEmpresa, codUser, filial});
    }
    for (int supervisor : u.supervisores) {
        // Repeats on the server side of the save the rule by which SupervisoresComVendedores lists
        // supervisors, since the salespeople may have changed since the list was read.
        if (!SupervisorTemVendedores(db, u.codEmpresa, supervisor))
            throw Error(MensagemSupervisorSemVendedores());
        db.exec(u"INSERT INTO TUSUARIOS_VISSUPER (COD_EMP, COD_USER, COD_SUPVDA) VALUES"
                " (?, ?, ?)"_s,
                {u.codEmpresa, codUser, supervisor});
    }
}

// The mail password sealed for the column, or nothing when the stored one stays.
std::optional<QString> senhaEmailSelada(db::Database &db, const CadastroUsuario &u)
{
    // An empty field means "leave the stored password alone", not "erase it"; the callers then
    // omit the column altogether.
    if (u.emailSenhaDigitada.isEmpty())
        return std::nullopt;
    const QString selada = db::sealCredential(db, u.emailSenhaDigitada);
    // The sealed text is what the column must hold, and its length can differ from the typed one,
    // so the limit of 250 in RecusaCadastroUsuario does not cover this case.
    if (selada.size() > db::findTable(kTabela)->column(u"EMAIL_SENHA"_s)->length)
        throw Error(u"A senha do e-mail é longa demais para ser guardada."_s);
    return selada;
}

// Adds to the shared columns the ones that only a new row gets: the two keys and the login
// password.
void insereUsuario(db::Database &db, const CadastroUsuario &u, int codUser,
                   const std::optional<QString> &senhaEmail)
{
    Colunas c = colunasGravadas(u);
    c.append({u"COD_EMPRESA"_s, u.codEmpresa});
    c.append({u"COD_USER"_s, codUser});
    // Without a first password the user cannot sign in until the password window sets one.
    c.append({u"SENHA"_s, u.senhaInicial.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                   : QVariant(app::HashSenhaUsuario(u.senhaInicial))});
    if (senhaEmail)
        c.append({u"EMAIL_SENHA"_s, *senhaEmail});
    QStringList nomes, marcas;
    QVariantList valores;
    for (const auto &[nome, valor] : c) {
        // Names, marks and values grow in the same pass, so the nth mark always belongs to the nth
        // column. Only column names enter the SQL text; the values are bound.
        nomes << nome;
        marcas << u"?"_s;
        valores << valor;
    }
    db.exec(
        u"INSERT INTO TUSUARIOS (%1) VALUES (%2)"_s.arg(nomes.join(u", "_s), marcas.join(u", "_s)),
        valores);
}

// Leaves SENHA out, so editing a user never touches the login password, even if `senhaInicial` is
// filled.
void alteraUsuario(db::Database &db, const CadastroUsuario &u, int codUser,
                   const std::optional<QString> &senhaEmail)
{
    Colunas c = colunasGravadas(u);
    if (senhaEmail)
        c.append({u"EMAIL_SENHA"_s, *senhaEmail});
    QStringList sets;
    QVariantList valores;
    for (const auto &[nome, valor] : c) {
        // Gives "NOME = ?, APELIDO = ?, ..." with the values in the same order.
        sets << nome + u" = ?"_s;
        valores << valor;
    }
    // The two keys must be appended last, company first, because their marks stand in the WHERE
    // clause after all the SET marks.
    valores << u.codEmpresa << codUser;
    db.exec(
        u"UPDATE TUSUARIOS SET %1 WHERE COD_EMPRESA = ? AND COD_USER = ?"_s.arg(sets.join(u", "_s)),
        valores);
}

// Deleting the company's only administrator would leave nobody to grant rights.
void exigeOutroAdministrador(db::Database &db, int empresa, int usuario)
{
    const app::MenuRoutine adm = app::administratorRight();
    // Locking every administrator's grant, and not only this user's, makes simultaneous deletions
    // of two administrators wait for each other. The fixed order by user has them take the locks
    // in the same sequence.
    QSqlQuery q = db::lockRows(db,
                               u"SELECT COD_USER FROM TUSUARIOS_MENU WHERE COD_EMPRESA = ? AND"
                               " SISTEMA = ? AND MENU = ? AND ITEM = ? ORDER BY COD_USER"_s,
                               {empresa, adm.system, adm.menu, adm.item});
    QList<int> donos;
    while (q.next())
        donos << q.value(0).toInt();
    // With owners {5}, deleting user 5 is refused and deleting user 7 is allowed, since 7 is no
    // administrator. With {5, 9}, either may go.
    if (donos.contains(usuario) && donos.size() == 1)
        throw Error(u"Não é possível excluir o único administrador do sistema desta empresa."_s);
}

// Collects the first column of each row in the query's order, so the ORDER BY of the caller
// decides the order of the list.
QList<int> codigos(db::Database &db, const QString &sql, const QVariantList &params)
{
    QList<int> out;
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

// The query must have a single mark, for the company, and select the code first and the name
// second.
QList<ItemVisibilidade> itens(db::Database &db, const QString &sql, int empresa)
{
    QList<ItemVisibilidade> out;
    QSqlQuery q = db.exec(sql, {empresa});
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return out;
}

} // namespace

// The one table of the user's options: the column in TUSUARIOS, the label, the group it is shown
// under and the value for a new user. The column name is also the key in `opcoes`. Every entry
// becomes part of the SELECT, INSERT and UPDATE of the user, so an option without a matching
// column in the table would break them all.
const QList<OpcaoUsuario> &OpcoesUsuario()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold on to it.
    static const QList<OpcaoUsuario> opcoes = [] {
        const QString v1 = u"Vendas, Parte 1"_s, v2 = u"Vendas, Parte 2"_s;
        const QString fin = u"Financeiro"_s, fis = u"Fiscal"_s, est = u"Estoques"_s;
        const QString vis = u"Visualização Aprimorada"_s;
        const QString n = u"N"_s, s = u"S"_s;
        return QList<OpcaoUsuario>{
            {u"EDIT_PRECO_PEDVENDA"_s, u"Edita Preço no Ped. Venda"_s, v1, n},
            {u"HAB_DIG_PRECO_MENOR_LSTPRC"_s,
             u"Lib. Digitação de Preço do Ped. menor que o Permitido na Lista de Preço"_s, v1, n},
            {u"HAB_VLRZERADO"_s, u"Lib. Digitação de Preço do Item do Pedido igual a zero (0)"_s,
             v1, n},
            {u"HABDESAB_BTEXCLUIR_PEDVENDA"_s,
             u"Habilita botão excluir do Ped. Venda quando estiver alterando"_s, v1, n},
            {u"HAB_ALTCPG_PEDVDA"_s,
             u"Hab. alteração da condição de pagamento do cliente no pedido de venda"_s, v1, n},
            {u"HAB_ALTERACAO_PED_VENDA"_s, u"Hab. alteração do pedido de venda"_s, v1, n},
            {u"HAB_FAT_FORAMULTIPLOS_FATOR_PE"_s,
             u"Hab. faturamento fora dos multiplos do padrão de encaixotamento e fator de"
             " conversão"_s,
             v1, n},
            {u"BLOQ_ALT_PD_EMPROCESSO"_s,
             u"Bloqueia alteração de pedido em processo de outro usuário"_s, v1, n},
            {u"BLOQ_ALT_TIPOMOVTO"_s,
             u"Bloqueia alteração do tipo de Movimento no pedido de venda"_s, v1, n},
            {u"HAB_LIB_FAT_TP_MOVTO"_s,
             u"Libera Pedido com Tipo de Movimento que Exige Liberação para Faturamento"_s, v1, n},
            {u"HAB_REABERTURA_PED"_s, u"Habilita Reabertura de Pedido Finalizado"_s, v1, s},
            {u"BLOQ_PED_ITEM_N_CONF"_s,
             u"Bloqueia finalização de pedido quando há itens não conferidos"_s, v1, n},
            {u"HAB_DESCONTO_TOTAL_PEDIDO"_s,
             u"Habilita digitação de desconto no total do pedido de venda"_s, v1, n},
            {u"HAB_ALT_LSTPRC_PEDIDO"_s,
             u"Habilita alteração da lista de preço no pedido de venda"_s, v1, s},
            {u"HAB_DEF_VENC_PED"_s, u"Habilita definição de vencimentos no pedido de venda"_s, v1,
             n},
            {u"HAB_CONTROLE_RECALCULO_LSTPRC"_s,
             u"Habilita controle de recálculo de valores na alteração da Lista de Preço"_s, v1, n},
            {u"BLOQ_CALCULO_FRETE_PED"_s, u"Bloqueia cálculo de frete no pedido de venda"_s, v1, n},
            {u"DESC_FORA_LISTA"_s,
             u"Permite liberar desconto maior que o da lista de preço na composição de kit"_s, v1,
             QString()},
            {u"HAB_ALT_PED_SEP_PRO"_s, u"Permite alterar Pedido em Separação/Processo"_s, v2, s},
            {u"HAB_ALT_SIT_PEDIDO"_s, u"Permite alterar Situação do Pedido"_s, v2, s},
            {u"HAB_REIMPRESSAO_PED_VENDA"_s, u"Permite reimprimir Pedido de Venda"_s, v2, s},
            {u"LIBERA_DTMOV_BXAUT"_s,
             u"Libera data de movimento inferior a data atual na baixa automática"_s, fin, n},
            {u"HAB_ALT_COMISSAO_CR"_s, u"Permite alteração de dados da comissão na parcela "_s, fin,
             n},
            {u"HAB_DESCONTO_DIGITA_NF"_s,
             u"Habilita digitação de Desconto por item na Digitação de NF"_s, fis, n},
            {u"HAB_VALOR_ZERADO_NF"_s,
             u"Habilita digitação de valor unitário igual a zero (0) no item na Digitação de"
             " NF"_s,
             fis, n},
            {u"HAB_CONT_RETRO_MES_ATUAL"_s,
             u"Permite contagem retroativa (Transação Avulsa) sem controle de data padrão"_s, est,
             n},
            {u"HABVISFIL"_s, u"Habilita Visualização (Filiais)"_s, vis, n},
            {u"HABVISSUPER"_s, u"Habilita Visualização (Supervisor de Vendas)"_s, vis, n},
        };
    }();
    return opcoes;
}

const QList<CorMenu> &CoresBarraSuperior()
{
    static const QList<CorMenu> cores{{u"Padrão - Verde"_s, u"$0095BD72"_s},
                                      {u"Amarelo"_s, u"$003AEAFE"_s},
                                      {u"Azul"_s, u"$00F39621"_s},
                                      {u"Bege"_s, u"$00B2EBFE"_s},
                                      {u"Branco"_s, u"clWhite"_s},
                                      {u"Cinza azulado"_s, u"$008A7C5F"_s},
                                      {u"Cinza claro"_s, u"$00EAEAEA"_s},
                                      {u"Cinza escuro"_s, u"$009D9D9D"_s},
                                      {u"Índigo"_s, u"$00B4503E"_s},
                                      {u"Laranja"_s, u"$000097FE"_s},
                                      {u"Preto"_s, u"clBlack"_s},
                                      {u"Rosa"_s, u"$00621DE8"_s},
                                      {u"Roxo"_s, u"$00AF269B"_s},
                                      {u"Vermelho"_s, u"$003643F4"_s}};
    return cores;
}

// Holds the same fourteen colour texts as CoresBarraSuperior in another order: white leads here,
// while the green that leads there as the default is a plain "Verde" near the end.
const QList<CorMenu> &CoresFonteBarraSuperior()
{
    static const QList<CorMenu> cores{
        {u"Branco"_s, u"clWhite"_s},          {u"Amarelo"_s, u"$003AEAFE"_s},
        {u"Azul"_s, u"$00F39621"_s},          {u"Bege"_s, u"$00B2EBFE"_s},
        {u"Cinza azulado"_s, u"$008A7C5F"_s}, {u"Cinza claro"_s, u"$00EAEAEA"_s},
        {u"Cinza escuro"_s, u"$009D9D9D"_s},  {u"Índigo"_s, u"$00B4503E"_s},
        {u"Laranja"_s, u"$000097FE"_s},       {u"Preto"_s, u"clBlack"_s},
        {u"Rosa"_s, u"$00621DE8"_s},          {u"Roxo"_s, u"$00AF269B"_s},
        {u"Verde"_s, u"$0095BD72"_s},         {u"Vermelho"_s, u"$003643F4"_s}};
    return cores;
}

app::MenuRoutine DireitoCadastroUsuarios()
{
    // The catalogue's own row: its (5, 3) belongs to another routine here.
    return {app::sistemaPrincipal(), 13, 4};
}

// Starts a record with the default of each option that has one. DESC_FORA_LISTA has an empty
// default, so it gets no entry and is saved as NULL unless it is chosen.
CadastroUsuario NovoCadastroUsuario(int empresa)
{
    CadastroUsuario u;
    u.codEmpresa = empresa;
    for (const OpcaoUsuario &o : OpcoesUsuario())
        if (!o.padrao.isEmpty())
            u.opcoes.insert(o.coluna, o.padrao);
    return u;
}

// Neither password is loaded. Since `emailSenhaDigitada` stays empty, saving a loaded record
// unchanged keeps the stored mail password.
std::optional<CadastroUsuario> LeCadastroUsuario(db::Database &db, int empresa, int usuario)
{
    CadastroUsuario u;
    // Called on a blank record just for the column names; the values are discarded.
    const Colunas colunas = colunasGravadas(u);
    QStringList nomes;
    for (const auto &c : colunas)
        nomes << c.first;
    QSqlQuery q = db.exec(u"SELECT %1 FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s.arg(
                              nomes.join(u", "_s)),
                          {empresa, usuario});
    if (!q.next())
        return std::nullopt;
    const QSqlRecord r = q.record();
    // Values are found by column name, so the order of the shared list can change without
    // affecting the reading.
    const auto v = [&](const QString &c) { return q.value(r.indexOf(c)); };
    const auto t = [&](const QString &c) { return v(c).toString().trimmed(); };
    u.codEmpresa = empresa;
    u.codUser = usuario;
    u.nome = t(u"NOME"_s);
    u.apelido = t(u"APELIDO"_s);
    u.ativo = t(u"ATIVO"_s);
    u.descForaListaPercentMax = v(u"DESC_FORA_LISTA_PERCENT_MAX"_s);
    u.tipoMovtoPadrao = v(u"TIPO_MOVTO_PADRAO"_s);
    u.codVend = v(u"COD_VEND"_s);
    u.tipoExibicao = v(u"TIPO_EXIBICAO"_s).toInt();
    u.tipoMenu = v(u"TIPO_MENU"_s).toInt();
    u.estiloMenu = v(u"ESTILO_MENU"_s);
    u.corBarraSuperior = t(u"COR_BARRA_SUPERIOR"_s);
    u.corFonteBarraSuperior = t(u"COR_FONTE_BARRA_SUPERIOR"_s);
    u.emailHost = t(u"EMAIL_HOST"_s);
    u.emailEndereco = t(u"EMAIL_ENDERECO"_s);
    u.emailPorta = v(u"EMAIL_PORTA"_s);
    u.emailCriptografia = t(u"EMAIL_CRIPTOGRAFIA"_s);
    u.habAdminMorvicrel = t(u"HAB_ADMIN_MORVICREL"_s);
    // A NULL or blank option is left out of the map instead of receiving its default, so saving
    // the user again keeps the column NULL.
    for (const OpcaoUsuario &o : OpcoesUsuario())
        if (const QString s = t(o.coluna); !s.isEmpty())
            u.opcoes.insert(o.coluna, s);
    u.filiais = FiliaisDoUsuario(db, empresa, usuario);
    u.supervisores = SupervisoresDoUsuario(db, empresa, usuario);
    u.app = CarregaAcessoAppConferencia(db, empresa, usuario);
    return u;
}

// Returns the first refusal found, or empty text when the record may be saved. It needs no
// database, so rules that depend on stored data, such as the unique name, are checked later in
// GravaUsuario.
QString RecusaCadastroUsuario(const CadastroUsuario &u)
{
    if (u.nome.trimmed().isEmpty())
        return u"Nome deve ser preenchido(a) !"_s;
    if (u.apelido.trimmed().isEmpty())
        return u"Apelido deve ser preenchido(a) !"_s;
    // The confirmation matters only for a new user, as a change never writes the login password.
    if (!u.codUser && u.senhaInicial != u.confirmacaoSenha)
        return u"A confirmação de senha não confere"_s;
    // The columns' widths: a longer text is refused, never cut.
    const struct {
        // Refers to the strings in `u` without copying them, which holds because the array lives
        // no longer than this call.
        const QString &texto;
        const char16_t *rotulo;
        int largura;
    } campos[] = {{u.nome, u"Nome", 30},
                  {u.apelido, u"Apelido", 30},
                  {u.emailHost, u"Host", 250},
                  {u.emailEndereco, u"E-Mail", 250},
                  {u.emailSenhaDigitada, u"Senha", 250}};
    // The length counts outer spaces, because the texts are written untrimmed: a name of 30
    // letters and one trailing space has 31 characters and is refused.
    for (const auto &c : campos)
        if (c.texto.size() > c.largura)
            return u"O campo %1 aceita no máximo %2 caracteres."_s.arg(QString::fromUtf16(c.rotulo),
                                                                       QString::number(c.largura));
    // No percentage at all is accepted, and exactly 100 still passes; 100.01 does not.
    if (!u.descForaListaPercentMax.isNull() && u.descForaListaPercentMax.toDouble() > 100)
        return u"Percentual de desconto não pode ser maior que 100%"_s;
    // Restricting a user to chosen branches with none chosen is refused; the supervisors' option
    // below follows the same rule.
    if (u.opcoes.value(u"HABVISFIL"_s) == u"S"_s && u.filiais.isEmpty())
        return u"Visualização de Filiais habilitada. Vincule ao menos uma filial ao usuário."_s;
    if (u.opcoes.value(u"HABVISSUPER"_s) == u"S"_s && u.supervisores.isEmpty())
        return u"Visualização de Supervisor de Vendas habilitada. Vincule ao menos um"
               " supervisor de vendas ao usuário."_s;
    return ValidaAcessoAppConferencia(u.app);
}

// Creates the user when `codUser` is empty and changes the existing one otherwise, returning the
// code in both cases. Everything after the first validation runs in one transaction, so the user's
// row, visibility, app access and audit entry are committed together.
int GravaUsuario(db::Database &db, const CadastroUsuario &u, const AutorCadastro &autor)
{
    if (const QString recusa = RecusaCadastroUsuario(u); !recusa.isEmpty())
        throw Error(recusa);
    int codUser = 0;
    // The body may run more than once, so it sets `codUser` and its other results anew on each
    // attempt and carries nothing over from a failed one.
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        const app::MenuRoutine direito = DireitoCadastroUsuarios();
        app::exigeDireito(db, u.codEmpresa, autor.codUser, direito.system, direito.menu,
                          direito.item, u.codUser ? app::Direito::Alterar : app::Direito::Incluir);
        QString antes;
        if (u.codUser) {
            codUser = *u.codUser;
            // Locks the row before anything else is read from it, so the name compared below and
            // the audit image belong to the same state of the user.
            antes = imagemUsuario(db, u.codEmpresa, codUser);
            if (antes.isEmpty())
                throw Error(u"Usuário %1 não encontrado nesta empresa."_s.arg(codUser));
            const QString nomeGravado =
                db.scalar(u"SELECT NOME FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                          {u.codEmpresa, codUser})
                    .toString()
                    .trimmed();
            // An unchanged name is not looked for again.
            if (nomeGravado != u.nome.trimmed())
                exigeNomeUnico(db, u, codUser);
        } else {
            // Setting another user's login password without the old one is the administrator's.
            app::exigeAdministrador(db, u.codEmpresa, autor.codUser);
            // The new user has no code yet, so -1 stands in for it and the query excludes no
            // existing row. The name is settled before a code is reserved.
            exigeNomeUnico(db, u, -1);
            codUser = proximoCodigoUsuario(db, u.codEmpresa);
        }
        // Sealed before the user's row is written, so a password too long for the column stops the
        // save first.
        const std::optional<QString> senhaEmail = senhaEmailSelada(db, u);
        if (u.codUser)
            alteraUsuario(db, u, codUser, senhaEmail);
        else
            insereUsuario(db, u, codUser, senhaEmail);
        // Runs after the branches have met again, when `codUser` holds the final code for new and
        // existing users alike.
        gravaVisibilidade(db, u, codUser);
        GravaAcessoAppConferencia(db, u.codEmpresa, codUser, u.app);
        // The second image is read inside the same transaction, after the UPDATE, and so shows the
        // new values before they are committed.
        if (u.codUser)
            app::GravaLogTabelaObrigatorio(db, kRotina, kTabela, autor.nome, u"SALVAR"_s,
                                           db::DataHoraServidor(db), antes,
                                           imagemUsuario(db, u.codEmpresa, codUser));
        tx.commit();
    });
    return codUser;
}

// Removes a user with everything keyed to them, in one transaction. The user's own row goes last,
// after the rows that refer to it.
void ExcluiUsuario(db::Database &db, int empresa, int usuario, const AutorCadastro &autor)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        const app::MenuRoutine direito = DireitoCadastroUsuarios();
        app::exigeDireito(db, empresa, autor.codUser, direito.system, direito.menu, direito.item,
                          app::Direito::Excluir);
        // Also locks the user for the rest of the transaction and supplies the audit entry, which
        // could no longer be read after the DELETE.
        const QString imagem = imagemUsuario(db, empresa, usuario);
        if (imagem.isEmpty())
            throw Error(u"Usuário %1 não encontrado nesta empresa."_s.arg(usuario));
        // Must come before the grants are deleted, because it counts administrators from those
        // very rows.
        exigeOutroAdministrador(db, empresa, usuario);
        const QVariantList chave{empresa, usuario};
        db.exec(u"DELETE FROM TUSUARIOS_MENU WHERE COD_EMPRESA = ? AND COD_USER = ?"_s, chave);
        db.exec(u"DELETE FROM TUSUARIOS_VISFILIAL WHERE COD_EMP = ? AND COD_USER = ?"_s, chave);
        db.exec(u"DELETE FROM TUSUARIOS_VISSUPER WHERE COD_EMP = ? AND COD_USER = ?"_s, chave);
        // The report-generator grants, where the administration schema declares them.
        if (db::findTable(u"TMORVICREL_USUARIOS"_s))
            db.exec(u"DELETE FROM TMORVICREL_USUARIOS WHERE COD_EMP = ? AND COD_USER = ?"_s, chave);
        db.exec(u"DELETE FROM TUSUARIOS_SIS_WEB WHERE COD_EMPRESA = ? AND COD_USER = ?"_s, chave);
        db.exec(u"DELETE FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s, chave);
        app::GravaLogTabelaObrigatorio(db, kRotina, kTabela, autor.nome, u"EXCLUIR"_s,
                                       db::DataHoraServidor(db), QString(), imagem);
        tx.commit();
    });
}

QList<ItemVisibilidade> FiliaisDaEmpresa(db::Database &db, int empresa)
{
    return itens(db,
                 u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                 " ORDER BY RAZAO_SOCIAL, COD_DIV"_s,
                 empresa);
}

QList<ItemVisibilidade> SupervisoresDaEmpresa(db::Database &db, int empresa)
{
    return itens(db,
                 u"SELECT COD_SUP_VDA, NOME FROM SUPERVISOR_VENDAS WHERE COD_EMP = ?"
                 " ORDER BY NOME, COD_SUP_VDA"_s,
                 empresa);
}

QList<int> FiliaisDoUsuario(db::Database &db, int empresa, int usuario)
{
    return codigos(db,
                   u"SELECT COD_DIV FROM TUSUARIOS_VISFILIAL WHERE COD_EMP = ? AND COD_USER = ?"
                   " ORDER BY COD_DIV"_s,
                   {empresa, usuario});
}

QList<int> SupervisoresDoUsuario(db::Database &db, int empresa, int usuario)
{
    return codigos(db,
                   u"SELECT COD_SUPVDA FROM TUSUARIOS_VISSUPER WHERE COD_EMP = ? AND"
                   " COD_USER = ? ORDER BY COD_SUPVDA"_s,
                   {empresa, usuario});
}

// False both for a supervisor without salespeople and for a code the company does not have. The
// salespeople are matched by company too, so those of another company with the same supervisor
// code don't count.
bool SupervisorTemVendedores(db::Database &db, int empresa, int supervisor)
{
    return !db.scalar(u"SELECT S.COD_SUP_VDA FROM SUPERVISOR_VENDAS S WHERE S.COD_EMP = ? AND"
                      " S.COD_SUP_VDA = ? AND EXISTS (SELECT 1 FROM VD_VENDEDOR V WHERE"
                      " V.COD_EMP = S.COD_EMP AND V.COD_SUP_VDA = S.COD_SUP_VDA)"_s,
                      {empresa, supervisor})
                .isNull();
}

// Applies the condition of SupervisorTemVendedores to the whole company in one query, ordered by
// name. The two must be changed together, or supervisors would be listed that the save refuses.
QList<int> SupervisoresComVendedores(db::Database &db, int empresa)
{
    return codigos(db,
                   u"SELECT S.COD_SUP_VDA FROM SUPERVISOR_VENDAS S WHERE S.COD_EMP = ? AND"
                   " EXISTS (SELECT 1 FROM VD_VENDEDOR V WHERE V.COD_EMP = S.COD_EMP AND"
                   " V.COD_SUP_VDA = S.COD_SUP_VDA) ORDER BY S.NOME, S.COD_SUP_VDA"_s,
                   {empresa});
}

// Takes the settings of the branch that NFE_STATUS names as the default. Without such a branch, or
// without parameters for it, the result is empty; if several rows match, the first is used.
std::optional<ConfigEmailNfe> ConfigEmailNfePadrao(db::Database &db)
{
    QSqlQuery q = db.exec(u"SELECT P.HOST, P.PORTA_EMAIL, P.EMAIL_CRIPTOGRAFIA FROM"
                          " NFE_PARAMETROS P JOIN NFE_STATUS S ON S.COD_DIV_PADRAO ="
                          " P.NFE_COD_DIV"_s);
    if (!q.next())
        return std::nullopt;
    return ConfigEmailNfe{q.value(0).toString().trimmed(), q.value(1),
                          q.value(2).toString().trimmed()};
}

QString MensagemSupervisorSemVendedores()
{
    return u"Não existem vendedores vinculados ao supervisor de vendas selecionado. Vínculo não"
           " permitido!"_s;
}

// The address only decorates the test mail, so an unreadable file or a missing entry gives empty
// text instead of making the test fail.
QString enderecoWebFabricante()
{
    try {
        const db::KelmIni ini = db::KelmIni::load(homePath(u"KELM.INI"_s));
        return ini.value(u"EMAIL"_s, u"ENDERECO_WEB"_s).value_or(QString()).trimmed();
    } catch (const std::exception &) {
        return {};
    }
}

// Tries the settings as they stand in the form, before any save, and returns the text of the
// problem or nothing on success. Nothing is written to TUSUARIOS here.
QString TestaEmailUsuario(db::Database &db, int empresa, std::optional<int> usuario,
                          const TesteEmailUsuario &t, const EmailOptions &options)
{
    app::ContaEmailUsuario conta;
    // For a user not yet created the account stays blank, so a password must then have been typed.
    if (usuario)
        conta = app::LeContaEmailUsuario(db, empresa, *usuario);
    if (t.host.trimmed().isEmpty())
        return u"Informe o host do e-mail!"_s;
    if (t.endereco.trimmed().isEmpty())
        return u"Informe o endereço de e-mail!"_s;
    // A typed password is tried as it is; the stored one stays sealed until the send.
    const QString senha =
        t.senhaDigitada.isEmpty() ? conta.senhaGuardada : db::sealCredential(db, t.senhaDigitada);
    if (senha.trimmed().isEmpty())
        return u"Informe a senha do e-mail!"_s;
    // The form's values replace the stored ones in this local account; of what was loaded, only
    // the password can still come from the database.
    conta.host = t.host.trimmed();
    conta.endereco = t.endereco.trimmed();
    conta.porta = t.porta;
    conta.criptografia = t.criptografia.trimmed();
    conta.senhaGuardada = senha;
    app::EmailDoUsuario email;
    email.remetente = t.remetente;
    // The mail goes to the account's own address, so the test reaches no one else.
    email.destinatarios = conta.endereco;
    email.assunto = u"Mensagem de Teste - Configuração Tarvo"_s;
    email.corpo = u"Mensagem de teste enviada durante as configurações de e-mail no sistema"
                  " Tarvo.\r\n\r\nPowered by Tarvo - "_s +
                  enderecoWebFabricante();
    email.timeoutMs = 10000;
    QString erro;
    // A user without a code is passed as 0. Success is judged by `erro` staying empty.
    app::EnviaEmailDoUsuario(db, empresa, usuario.value_or(0), conta, email, erro, options);
    if (!erro.isEmpty())
        return u"Falha no teste de e-mail!\n"_s + erro;
    return {};
}

} // namespace tarvo::admin
