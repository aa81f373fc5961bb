/*
 * Checks, saves, deletes, lists and reads the cash registers kept in PV_CAIXAS, together with
 * their TEF instalment rows. A save passes through ValidaCaixa, which stops at the first refusal,
 * and then one transaction numbers a new register, shapes its fields, writes the row, replaces the
 * instalments and logs a change. Passwords and the SAT activation code travel apart from the
 * ordinary fields: they are hashed or sealed on the way in, and LeCaixa gives back only whether
 * they are set. The secret columns must be marked before a log image is built, so SalvaCaixa and
 * ExcluiCaixa do that first. The kit texts are copied to the branch's registers after the commit,
 * so a failure there becomes a warning beside a register already saved.
 */
#include "retail/caixas.h"

#include "framework/app/audit_log.h"
#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/like_pattern.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QDir>
#include <QSqlQuery>
#include <QStringList>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

// Pairs each password column with the longest text that may be typed for it; the limit applies to
// the typed text, not to the stored hash. The width check, the hashing, the secret marks and the
// masked reading all loop over this table, so a column added here gets all four.
const SenhaCaixa senhasCaixa[8] = {
    {"SENHA_TRANSACOES_ADM_TEF", 15}, {"SENHA_CANCELAMENTO_TEF", 15}, {"SENHA_CANC_ITEM", 15},
    {"SENHA_CANC_CUPOM", 15},         {"SENHA_DESB_ITEM_NAO_CAD", 15}, {"SENHA_IMP_REDUCAO_Z", 15},
    {"SENHA_ALT_FUNDO_CAIXA", 15},    {"SENHA_DESCONTO_INCOND", 25},
};

namespace {

// Kept out of senhasCaixa because it is stored through sealCredential instead of hashPassword, and
// has its own optional in CaixaEdicao.
const QString codigoSat = u"SAT_COD_ATIVACAO"_s;

// Takes a null scalar to mean no row, so the query must select something that cannot be null; the
// callers here select the constant 1.
bool existe(db::Database &db, const QString &sql, const QVariantList &params)
{
    return !db.scalar(sql, params).isNull();
}

// The comparison is case-sensitive, so names must come spelled as in the schema. gravaLinha uses
// it to keep secrets out of the plain fields and LeCaixa to mask them.
bool colunaSigilosa(const QString &coluna)
{
    if (coluna == codigoSat)
        return true;
    for (const SenhaCaixa &s : senhasCaixa)
        if (coluna == QLatin1String(s.coluna))
            return true;
    return false;
}

// An absent field, a null and a text of blanks all come back as an empty text, which is what the
// "Informe..." checks test for.
QString texto(const CaixaEdicao &c, const char *campo)
{
    return c.campos.value(QString::fromLatin1(campo)).toString().trimmed();
}

// An absent or non-numeric field reads as 0. For COD_DIV and TIPO_MOVTO that means not informed,
// but for TIPO_EMISSAO 0 is a real value, ECF.
int inteiro(const CaixaEdicao &c, const char *campo)
{
    return c.campos.value(QString::fromLatin1(campo)).toInt();
}

RecusaCaixa recusa(const QString &mensagem, const QString &pagina = u"Geral"_s)
{
    return {mensagem, pagina};
}

// A text longer than its column is refused with the column named, never cut.
std::optional<RecusaCaixa> confereLarguras(const CaixaEdicao &c)
{
    // gravaLinha joins the field names into its SQL text, so a name that is not a column of the
    // table has to be refused here. Without a table definition the first field is refused the same
    // way.
    const db::TableDef *tabela = db::findTable(u"PV_CAIXAS"_s);
    for (auto it = c.campos.cbegin(); it != c.campos.cend(); ++it) {
        const db::ColumnDef *coluna = tabela ? tabela->column(it.key()) : nullptr;
        if (!coluna)
            return recusa(u"Campo %1 não existe no cadastro de caixas."_s.arg(it.key()));
        // Only text values are measured, and only against columns that declare a length; numbers
        // and dates pass through.
        if (coluna->length > 0 && it.value().typeId() == QMetaType::QString &&
            it.value().toString().size() > coluna->length)
            return recusa(u"O campo %1 excede %2 caracteres."_s.arg(it.key()).arg(coluna->length));
    }
    // Measured before hashing, against the limit in senhasCaixa: 16 characters for SENHA_CANC_ITEM
    // are refused, while SENHA_DESCONTO_INCOND takes up to 25.
    for (const SenhaCaixa &s : senhasCaixa) {
        const QString digitada = c.senhas.value(QString::fromLatin1(s.coluna));
        if (digitada.size() > s.tamanho)
            return recusa(u"O campo %1 excede %2 caracteres."_s.arg(QString::fromLatin1(s.coluna))
                              .arg(s.tamanho),
                          u"Segurança"_s);
    }
    if (c.codigoAtivacaoSat && c.codigoAtivacaoSat->size() > 32)
        return recusa(u"O campo SAT_COD_ATIVACAO excede 32 caracteres."_s, u"SAT"_s);
    return std::nullopt;
}

std::optional<RecusaCaixa> confereSerie(db::Database &db, const CaixaEdicao &c)
{
    const int emissao = inteiro(c, "TIPO_EMISSAO");
    // Type 2 (NFC-e) may come without a serial number, because preparaCampos gives a new one its
    // own code as the serial.
    if (texto(c, "NR_SERIE_EQP").isEmpty() && emissao != 2) {
        if (emissao == 1)
            return recusa(u"Informe o número de série do equipamento SAT!"_s, u"SAT"_s);
        return recusa(u"Informe o número de série da impressora!"_s, u"ECF"_s);
    }
    if (texto(c, "MODIMPECF").isEmpty())
        return recusa(u"Informe o modelo de impressão!"_s);
    // The serial is compared in upper case because preparaCampos stores it that way. The
    // register's own code is left out so that saving it again does not collide with itself; a new
    // one carries code 0 here.
    QSqlQuery outro = db.exec(
        u"SELECT COD_CAIXA FROM PV_CAIXAS WHERE COD_EMP = ? AND COALESCE(NR_SERIE_EQP, '') = ? "
        "AND MODIMPECF = ? AND COD_CAIXA <> ? ORDER BY COD_CAIXA"_s,
        {c.empresa, texto(c, "NR_SERIE_EQP").toUpper(), texto(c, "MODIMPECF"), c.codigo});
    if (outro.next())
        return recusa(u"Já existe um cadastro de caixa (código "_s + outro.value(0).toString() +
                      u") para este número de série e modelo de impressão. Impossível continuar!"_s);
    return std::nullopt;
}

std::optional<RecusaCaixa> confereComercial(db::Database &db, const CaixaEdicao &c)
{
    if (c.custoPorFilial && !texto(c, "COD_LSTPRC").isEmpty()) {
        const QVariant filial =
            db.scalar(u"SELECT COD_FIL_PDR FROM VD_LISTAPRECO WHERE COD_EMP = ? AND "
                      "COD_LSTPRC = ?"_s,
                      {c.empresa, texto(c, "COD_LSTPRC")});
        // A price list that is not found gives null, read as 0. ValidaCaixa has already refused
        // COD_DIV 0, so the two differ and the list is refused as well.
        if (filial.toInt() != inteiro(c, "COD_DIV"))
            return recusa(u"A lista de preço escolhida não faz parte da filial selecionada!"_s,
                          u"Comercial"_s);
    }
    if (inteiro(c, "TIPO_MOVTO") == 0)
        return recusa(u"Informe o tipo de movimento!"_s);
    // A movement type that does not exist for the company gets the same refusal as an inactive
    // one.
    if (!existe(db, u"SELECT 1 FROM VD_TIPOMOVTO WHERE COD_EMP = ? AND COD_TIPO_OP = ? AND "
                   "ATIVO = 'S'"_s,
                   {c.empresa, inteiro(c, "TIPO_MOVTO")}))
        return recusa(u"Tipo de movimento de venda cadastrado está inativo!"_s);
    if (texto(c, "TIPO_LAYOUT") == u"A"_s && texto(c, "VERSAO_LAYOUT").isEmpty())
        return recusa(u"Informe a versão do layout!"_s);
    return std::nullopt;
}

std::optional<RecusaCaixa> confereSatTef(db::Database &db, const CaixaEdicao &c)
{
    if (inteiro(c, "TIPO_EMISSAO") == 1) {
        // The stored code is never handed back to the caller, so an empty one is accepted when the
        // row already holds a code. A new register has no row to look at and must bring it typed.
        const bool temCodigo =
            (c.codigoAtivacaoSat && !c.codigoAtivacaoSat->trimmed().isEmpty()) ||
            (c.codigo > 0 &&
             existe(db, u"SELECT 1 FROM PV_CAIXAS WHERE COD_EMP = ? AND COD_CAIXA = ? AND "
                       "COALESCE(SAT_COD_ATIVACAO, '') <> ''"_s,
                       {c.empresa, c.codigo}));
        if (!temCodigo)
            return recusa(u"Informe o Código de Ativação."_s, u"SAT"_s);
        if (texto(c, "SAT_AMBIENTE_OPERACAO").isEmpty())
            return recusa(u"Informe o Ambiente de Operação."_s, u"SAT"_s);
        if (texto(c, "SAT_VERSAO").isEmpty())
            return recusa(u"Informe a Versão."_s, u"SAT"_s);
        if (texto(c, "SAT_MODELO").isEmpty())
            return recusa(u"Informe o Modelo."_s, u"SAT"_s);
    }
    for (const ParcelaTef &p : c.parcelas) {
        if (p.valor == 0)
            return recusa(u"Informe o valor para parcelamento TEF!"_s, u"TEF"_s);
        if (p.parcelas == 0)
            return recusa(u"Informe a quantidade de parcelas TEF!"_s, u"TEF"_s);
    }
    if (texto(c, "INFORMA_VENDEDOR") == u"S"_s &&
        texto(c, "ENVIA_VENDEDOR_VINC_LST_PRC") == u"S"_s && texto(c, "COD_LSTPRC").isEmpty())
        return recusa(u"Parâmetro \"Envia somente vendedores vinculados à lista de preço\" está "
                      "habilitado, necessário indicar a Lista de Preço Padrão!"_s,
                      u"Comercial"_s);
    return std::nullopt;
}

// The columns a register used by sales orders keeps.
std::optional<RecusaCaixa> confereEmUso(db::Database &db, const CaixaEdicao &c)
{
    // A new register cannot have orders, so code 0 skips the query.
    if (c.codigo == 0 || !CaixaUtilizadoEmPedidos(db, c.empresa, c.codigo))
        return std::nullopt;
    QSqlQuery atual = db.exec(u"SELECT COD_DIV, TIPO_EMISSAO, NR_SERIE_EQP, COD_CAIXA_INTEGRACAO "
                              "FROM PV_CAIXAS WHERE COD_EMP = ? AND COD_CAIXA = ?"_s,
                              {c.empresa, c.codigo});
    if (!atual.next())
        return std::nullopt;
    // Must keep the order of the SELECT above, since each name is matched to its value by
    // position.
    const char *fixas[] = {"COD_DIV", "TIPO_EMISSAO", "NR_SERIE_EQP", "COD_CAIXA_INTEGRACAO"};
    for (int i = 0; i < 4; ++i) {
        const QString nome = QString::fromLatin1(fixas[i]);
        // A field the caller did not send is not a change. Both sides are compared as trimmed
        // text, so a stored null equals an empty text.
        if (c.campos.contains(nome) &&
            c.campos.value(nome).toString().trimmed() != atual.value(i).toString().trimmed())
            return recusa(u"Caixa já utilizado em pedidos: o campo %1 não pode ser alterado."_s.arg(
                nome));
    }
    // Any typed code counts as a change, even the same one, because it is not compared with the
    // stored value.
    if (c.codigoAtivacaoSat && !c.codigoAtivacaoSat->trimmed().isEmpty())
        return recusa(u"Caixa já utilizado em pedidos: o campo SAT_COD_ATIVACAO não pode ser "
                      "alterado."_s,
                      u"SAT"_s);
    return std::nullopt;
}

// Builds the log's "before" text from the fields whose value changes, as "COLUMN: old value|".
// With MODELO stored as X1 and X2 being saved, it gives "MODELO: X1|". It has to run after
// preparaCampos, so that the shaped values are compared, and before gravaLinha, which overwrites
// the old ones. Secret columns are left out.
QString imagemAnterior(db::Database &db, const CaixaEdicao &c)
{
    db::Dataset anterior(&db);
    anterior.setSql(u"SELECT * FROM PV_CAIXAS WHERE COD_EMP = ? AND COD_CAIXA = ?"_s);
    anterior.setParams({c.empresa, c.codigo});
    anterior.Open();
    QString imagem;
    for (auto it = c.campos.cbegin(); it != c.campos.cend(); ++it) {
        const db::Field *f = anterior.FindField(it.key());
        if (!f || app::colunaSecreta(it.key()))
            continue;
        if (f->Value().toString().trimmed() != it.value().toString().trimmed())
            imagem += it.key() + u": "_s + f->Value().toString() + u"|"_s;
    }
    return imagem;
}

QString imagemAtual(db::Database &db, int empresa, int codigo)
{
    db::Dataset atual(&db);
    atual.setSql(u"SELECT * FROM PV_CAIXAS WHERE COD_EMP = ? AND COD_CAIXA = ?"_s);
    atual.setParams({empresa, codigo});
    atual.Open();
    QString imagem;
    app::MontaImagemRegistro(atual, u"VA"_s, imagem);
    return imagem;
}

// Collects names and values in two parallel lists, so each name added needs its value added at the
// same step. The lists are never empty, since preparaCampos always sets NOME_ARQ_PRODUTOS.
void gravaLinha(db::Database &db, CaixaEdicao &c, bool novo)
{
    QStringList nomes;
    QVariantList valores;
    for (auto it = c.campos.cbegin(); it != c.campos.cend(); ++it) {
        // The key comes from empresa and codigo, not from the fields. A secret column found among
        // the fields is dropped, so its plain text cannot reach the row; secrets enter only
        // through the two steps below.
        if (it.key() == u"COD_EMP"_s || it.key() == u"COD_CAIXA"_s || colunaSigilosa(it.key()))
            continue;
        nomes << it.key();
        valores << it.value();
    }
    for (const SenhaCaixa &s : senhasCaixa) {
        const QString digitada = c.senhas.value(QString::fromLatin1(s.coluna));
        // An untyped password leaves its column out of the statement, so an update keeps the
        // stored hash.
        if (digitada.isEmpty())
            continue;
        nomes << QString::fromLatin1(s.coluna);
        valores << hashPassword(digitada);
    }
    if (c.codigoAtivacaoSat && !c.codigoAtivacaoSat->trimmed().isEmpty()) {
        nomes << codigoSat;
        valores << db::sealCredential(db, c.codigoAtivacaoSat->trimmed());
    }
    if (novo) {
        // Two extra marks for COD_EMP and COD_CAIXA: three collected columns need five.
        QStringList marcas(nomes.size() + 2, u"?"_s);
        db.exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, %1) VALUES (%2)"_s.arg(
                    nomes.join(u", "_s), marcas.join(u", "_s)),
                QVariantList{c.empresa, c.codigo} + valores);
        return;
    }
    QStringList atribuicoes;
    for (const QString &n : nomes)
        atribuicoes << n + u" = ?"_s;
    // The key values go last here, and first in the INSERT, to follow the order of the marks.
    db.exec(u"UPDATE PV_CAIXAS SET %1 WHERE COD_EMP = ? AND COD_CAIXA = ?"_s.arg(
                atribuicoes.join(u", "_s)),
            valores + QVariantList{c.empresa, c.codigo});
}

// Replaces the whole list instead of matching rows, so the delete and the inserts must share the
// caller's transaction; c.codigo must already be assigned.
void gravaParcelas(db::Database &db, const CaixaEdicao &c)
{
    db.exec(u"DELETE FROM PV_CAIXAS_VLRPARC_TEF WHERE COD_EMP = ? AND COD_CAIXA = ?"_s,
            {c.empresa, c.codigo});
    for (const ParcelaTef &p : c.parcelas)
        db.exec(u"INSERT INTO PV_CAIXAS_VLRPARC_TEF (COD_EMP, COD_DIV, COD_CAIXA, VALOR, "
                "QTD_PARC) VALUES (?, ?, ?, ?, ?)"_s,
                {c.empresa, c.campos.value(u"COD_DIV"_s), c.codigo, p.valor, p.parcelas});
}

// The save's own shaping of the record: products file name, NFC-e serial, SAT flag.
void preparaCampos(CaixaEdicao &c, bool novo)
{
    // "precos" becomes "PRECOS.TXT" and "precos.txt" becomes "PRECOS.TXT", with no second suffix.
    // ValidaCaixa has refused an empty name before this.
    QString arquivo = texto(c, "NOME_ARQ_PRODUTOS").toUpper();
    if (!arquivo.endsWith(u".TXT"_s))
        arquivo += u".TXT"_s;
    c.campos[u"NOME_ARQ_PRODUTOS"_s] = arquivo;
    // Fields that were not sent stay absent; adding them would make the update blank their
    // columns.
    for (const char *maiusculo : {"DESCRICAO", "MODELO", "NR_SERIE_EQP"})
        if (c.campos.contains(QString::fromLatin1(maiusculo)))
            c.campos[QString::fromLatin1(maiusculo)] = texto(c, maiusculo).toUpper();
    // Needs the code already drawn: new register 7 gets serial "7". That keeps NFC-e registers of
    // the same print model apart in the duplicate check of confereSerie.
    if (novo && inteiro(c, "TIPO_EMISSAO") == 2)
        c.campos[u"NR_SERIE_EQP"_s] = QString::number(c.codigo);
    if (inteiro(c, "TIPO_EMISSAO") == 1)
        c.campos[u"HAB_SAT"_s] = u"S"_s;
}

// Writes this register's kit header and footer to all registers of its company and branch, a blank
// text as NULL. Errors are turned into the returned message instead of thrown, because the
// register itself is already committed.
QString copiaTextosKit(db::Database &db, const CaixaEdicao &c)
{
    const auto ou = [](const QString &t) {
        return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
    };
    try {
        db.exec(u"UPDATE PV_CAIXAS SET TEXTO_KIT_CABECALHO = ?, TEXTO_KIT_RODAPE = ? WHERE "
                "COD_EMP = ? AND COD_DIV = ?"_s,
                {ou(texto(c, "TEXTO_KIT_CABECALHO")), ou(texto(c, "TEXTO_KIT_RODAPE")), c.empresa,
                 c.campos.value(u"COD_DIV"_s)});
    } catch (const std::exception &e) {
        return u"ERRO ao replicar textos do Kit Promocional!\rMsg.Original: "_s + errorMessage(e);
    }
    return {};
}

} // namespace

// imagemAnterior asks colunaSecreta which columns to skip, so this must run before any image is
// built.
void marcaColunasSecretasCaixa()
{
    app::marcaColunaSecreta(codigoSat);
    for (const SenhaCaixa &s : senhasCaixa)
        app::marcaColunaSecreta(QString::fromLatin1(s.coluna));
}

// The order of the checks decides which message the user sees first. Later checks lean on earlier
// ones: confereComercial counts on a branch other than 0. The checks on widths and on registers in
// use come last.
std::optional<RecusaCaixa> ValidaCaixa(db::Database &db, const CaixaEdicao &c)
{
    if (texto(c, "DESCRICAO").isEmpty())
        return recusa(u"Informe a Descrição"_s);
    if (inteiro(c, "COD_DIV") == 0)
        return recusa(u"Informe a Filial"_s);
    if (texto(c, "CFOP").isEmpty())
        return recusa(u"Informe o CFOP Padrão"_s);
    if (texto(c, "MODELO").isEmpty())
        return recusa(u"Informe o modelo!"_s);
    if (auto r = confereSerie(db, c))
        return r;
    // The empty test is needed because QDir takes an empty path as the current directory, which
    // exists.
    if (!QDir(texto(c, "PATH_CAIXA")).exists() || texto(c, "PATH_CAIXA").isEmpty())
        return recusa(u"Path do caixa inválido."_s);
    if (texto(c, "NOME_ARQ_PRODUTOS").isEmpty())
        return recusa(u"Informe o nome do arquivo de produtos"_s);
    if (texto(c, "TIPO_LAYOUT").isEmpty())
        return recusa(u"Informe o Tipo de Layout"_s);
    if (auto r = confereComercial(db, c))
        return r;
    if (auto r = confereSatTef(db, c))
        return r;
    if (auto r = confereLarguras(c))
        return r;
    return confereEmUso(db, c);
}

ResultadoSalvaCaixa SalvaCaixa(db::Database &db, CaixaEdicao &caixa, const QString &usuario)
{
    marcaColunasSecretasCaixa();
    ResultadoSalvaCaixa resultado;
    resultado.recusa = ValidaCaixa(db, caixa);
    if (resultado.recusa)
        return resultado;
    // Settled before the retries, since the code is filled in during the first attempt.
    const bool novo = caixa.codigo == 0;
    // Each attempt starts again from what the caller sent, so no code or shaped field of a failed
    // attempt carries over.
    const CaixaEdicao original = caixa;
    db::runWithRetries(db, [&] {
        caixa = original;
        db::Transaction tx(db);
        // The maximum has no company filter, so codes are numbered over the whole table.
        if (novo)
            caixa.codigo = int(db::nextCounterValueAboveQuery(
                db, u"PV_CAIXAS.COD_CAIXA"_s, QString(),
                u"SELECT MAX(COD_CAIXA) FROM PV_CAIXAS"_s));
        preparaCampos(caixa, novo);
        const QString antes = novo ? QString() : imagemAnterior(db, caixa);
        gravaLinha(db, caixa, novo);
        gravaParcelas(db, caixa);
        // Only changes are logged, not new registers. The entry is written before the commit, and
        // its "after" image is read from the row just updated.
        if (!novo)
            app::GravaLogTabelaObrigatorio(db, u"UF_frmCaixas"_s, u"PV_CAIXAS"_s, usuario,
                                           u"SALVAR"_s, db.serverDateTime(), antes,
                                           imagemAtual(db, caixa.empresa, caixa.codigo));
        tx.commit();
    });
    resultado.codigo = caixa.codigo;
    resultado.avisoKit = copiaTextosKit(db, caixa);
    return resultado;
}

// Looks at NF_TOTECF, whereas the lock on changed fields looks at PV_PEDIDO through
// CaixaUtilizadoEmPedidos.
QString RecusaExclusaoCaixa(db::Database &db, int empresa, int codigo)
{
    if (existe(db, u"SELECT 1 FROM NF_TOTECF WHERE COD_EMP = ? AND COD_CXA = ?"_s,
               {empresa, codigo}))
        return u"Exclusão não permitida! Caixa já utilizado ."_s;
    return {};
}

QString ExcluiCaixa(db::Database &db, int empresa, int codigo, const QString &usuario)
{
    marcaColunasSecretasCaixa();
    if (QString recusa = RecusaExclusaoCaixa(db, empresa, codigo); !recusa.isEmpty())
        return recusa;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Read while the row still exists; the log entry carries it as the "before" image, with an
        // empty "after".
        const QString imagem = imagemAtual(db, empresa, codigo);
        db.exec(u"DELETE FROM PV_CAIXAS_VLRPARC_TEF WHERE COD_EMP = ? AND COD_CAIXA = ?"_s,
                {empresa, codigo});
        db.exec(u"DELETE FROM PV_CAIXAS WHERE COD_EMP = ? AND COD_CAIXA = ?"_s,
                {empresa, codigo});
        app::GravaLogTabelaObrigatorio(db, u"UF_frmCaixas"_s, u"PV_CAIXAS"_s, usuario,
                                       u"EXCLUIR"_s, db.serverDateTime(), imagem, QString());
        tx.commit();
    });
    return {};
}

bool CaixaUtilizadoEmPedidos(db::Database &db, int empresa, int codigo)
{
    return existe(db, u"SELECT 1 FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_CAIXA = ?"_s,
                     {empresa, codigo});
}

db::RowSet PesquisaCaixas(db::Database &db, int empresa, bool porCodigo, const QString &texto,
                          bool semelhanca)
{
    QString sql = u"SELECT COD_EMP, COD_CAIXA, DESCRICAO, TIPO_EMISSAO, CASE TIPO_EMISSAO WHEN 0 "
                  "THEN 'ECF' WHEN 1 THEN 'SAT' WHEN 2 THEN 'NFC-e' END AS EMISSAO, MODELO, "
                  "NR_SERIE_EQP, VERSAO_PDV, ATIVO, PATH_CAIXA, NOME_ARQ_PRODUTOS, TIPO_MOVTO, "
                  "MODIMPECF, TIPO_LAYOUT, "
                  "EDITA_QTD, COD_DIV, CFOP, COD_LSTPRC, LISTA_PRECO_PED_VINC, "
                  "HAB_DESC_LISTA_POR_ITEM, HAB_SAT, SAT_AMBIENTE_OPERACAO, SAT_VERSAO, "
                  "SAT_MODELO, SAT_UTF8, SAT_FORMATA_XML, SAT_SALVA_CFES, SAT_PAG_COD "
                  "FROM PV_CAIXAS WHERE COD_EMP = ?"_s;
    QVariantList params{empresa};
    const QString coluna = porCodigo ? u"COD_CAIXA"_s : u"DESCRICAO"_s;
    const QString t = texto.trimmed();
    if (!t.isEmpty()) {
        // An exact code search turns the text into a number, so a text that is not one searches
        // for code 0.
        if (porCodigo && !semelhanca) {
            sql += u" AND COD_CAIXA = ?"_s;
            params << t.toInt();
        } else if (porCodigo) {
            // The code is cast to text to allow a partial match: "1" finds 1, 10 and 21.
            sql += u" AND CAST(COD_CAIXA AS VARCHAR(12))"_s + db::likeOperator();
            params << db::likeContains(t);
        } else if (semelhanca) {
            sql += u" AND UPPER(DESCRICAO)"_s + db::likeOperator();
            params << db::likeContains(t.toUpper());
        } else {
            sql += u" AND UPPER(DESCRICAO) = ?"_s;
            params << t.toUpper();
        }
    }
    // The sort column is one of the two fixed names above, never the user's text.
    QSqlQuery q = db.exec(sql + u" ORDER BY "_s + coluna, params);
    return db::RowSet::fromQuery(q);
}

QString CopiaPedidoPdvFiscalPadrao(db::Database &db)
{
    const QString v =
        db.scalar(u"SELECT COPIA_PEDIDO_PDV_FISCAL FROM VD_PARAMETRO"_s).toString().trimmed();
    // Anything other than "S", including a missing parameter row, counts as "N".
    return v == u"S"_s ? v : u"N"_s;
}

QList<ParcelaTef> ParcelasTefCaixa(db::Database &db, int empresa, int codigo)
{
    QList<ParcelaTef> parcelas;
    // Sorted by a column gravaParcelas does not fill, so its values come from the database.
    QSqlQuery q = db.exec(u"SELECT VALOR, QTD_PARC FROM PV_CAIXAS_VLRPARC_TEF WHERE COD_EMP = ? "
                          "AND COD_CAIXA = ? ORDER BY COD_VALOR_QTD"_s,
                          {empresa, codigo});
    while (q.next())
        parcelas.append({q.value(0).toDouble(), q.value(1).toInt()});
    return parcelas;
}

std::optional<CaixaLido> LeCaixa(db::Database &db, int empresa, int codigo)
{
    const db::TableDef *tabela = db::findTable(u"PV_CAIXAS"_s);
    if (!tabela)
        return std::nullopt;
    QStringList colunas;
    for (const db::ColumnDef &c : tabela->columns) {
        if (!colunaSigilosa(c.name)) {
            colunas << c.name;
            continue;
        }
        // A secret column is replaced, in the same position, by a 1 or 0 telling whether it is
        // filled, so its content never leaves the database.
        colunas << u"CASE WHEN COALESCE(%1, '') <> '' THEN 1 ELSE 0 END"_s.arg(c.name);
    }
    QSqlQuery q = db.exec(u"SELECT %1 FROM PV_CAIXAS WHERE COD_EMP = ? AND COD_CAIXA = ?"_s.arg(
                              colunas.join(u", "_s)),
                          {empresa, codigo});
    if (!q.next())
        return std::nullopt;
    CaixaLido lido;
    int i = 0;
    // Walks the columns in the same order as the SELECT was built, which is what keeps the index
    // in step with the names.
    for (const db::ColumnDef &c : tabela->columns) {
        const QVariant v = q.value(i++);
        if (!colunaSigilosa(c.name))
            lido.campos.insert(c.name, v);
        else if (v.toInt() == 1)
            lido.secretasDefinidas << c.name;
    }
    return lido;
}

} // namespace tarvo::retail
