/*
 * Validates and stores sellers in VD_VENDEDOR, deletes them, and links extra price lists to them
 * in VD_VENDEDOR_LSTPRC. Each writing function does its database work inside runWithRetries with
 * its own transaction, where the right is checked first and the commit comes last, so a retried
 * pass repeats every check. A save goes through the width check, the rights, ValidaVendedor, the
 * handheld's exclusivity and the choice of the code before gravaLinha builds the INSERT or UPDATE.
 * An empty codVend means a new seller throughout; it decides the right asked for, the numbering,
 * the statement and whether an audit row is written. Refusals reach the caller as a thrown Error,
 * except from ValidaVendedor, which returns the message with the page and field it concerns.
 */
#include "admin/cadastro_vendedores.h"

#include "admin/imagem_registro.h"
#include "framework/app/audit_log.h"
#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/kelm_ini.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QDate>
#include <QSqlQuery>

namespace tarvo::admin {

using namespace Qt::StringLiterals;

namespace {

const QString kRotina = u"UF_frmVendedores"_s;
const QString kTabela = u"VD_VENDEDOR"_s;

RecusaVendedor recusa(const QString &m, const QString &pagina, const QString &campo)
{
    return {m, pagina, campo};
}

// These texts name the page a refusal belongs to and travel in RecusaVendedor beside the column
// name.
const QString kBasicas = u".. Config. Básicas .."_s;
const QString kVerba = u".. Verba Comercial .."_s;
const QString kListas = u".. Listas de Preços .."_s;
const QString kComissoes = u"... Pagto Comissões ..."_s;

// The commission payment fields are all or nothing: with none filled there is no refusal, with one
// filled the other eight become mandatory.
RecusaVendedor recusaPagtoComissao(const CadastroVendedor &v)
{
    // Codes count as filled only above zero and texts only when something is left after trimming;
    // the table below uses the exact opposites, so a field cannot be both filled here and missing
    // there.
    const bool algum = v.codCliPgtoCom > 0 || v.fpgBaixaCr > 0 || v.codFornPgtoCom > 0 ||
                       v.codDivPadCp > 0 || !v.tipoTitCp.trimmed().isEmpty() ||
                       !v.serieTitCp.trimmed().isEmpty() || !v.especieTitCp.trimmed().isEmpty() ||
                       v.fpgLanctoCp > 0 || v.fpgBaixaCp > 0;
    if (!algum)
        return {};
    // Table order is the order of the refusals, and the first gap wins. With only codCliPgtoCom =
    // 12 given, the first row passes and the second one answers, naming FPG_BAIXA_CR.
    const struct {
        bool falta;
        const char16_t *mensagem;
        const char16_t *campo;
    } passos[] = {
        {v.codCliPgtoCom <= 0, u"O cliente do título CR deve ser preenchido!", u"COD_CLI_PGTO_COM"},
        {v.fpgBaixaCr <= 0, u"A Forma de Pagamento para baixa do título CR deve ser preenchida!",
         u"FPG_BAIXA_CR"},
        {v.codFornPgtoCom <= 0, u"O fornecedor do título CP deve ser preenchido!",
         u"COD_FORN_PGTO_COM"},
        {v.codDivPadCp <= 0, u"A Filial para lançamento e baixa do título CP deve ser preenchida!",
         u"COD_DIV_PAD_CP"},
        {v.tipoTitCp.trimmed().isEmpty(), u"O tipo do título CP deve ser preenchido!",
         u"TIPO_TIT_CP"},
        {v.serieTitCp.trimmed().isEmpty(), u"A série do título CP deve ser preenchida!",
         u"SERIE_TIT_CP"},
        {v.especieTitCp.trimmed().isEmpty(), u"A espécie do título CP deve ser preenchida!",
         u"ESPECIE_TIT_CP"},
        {v.fpgLanctoCp <= 0,
         u"A Condição de Pagamento para Lançamento do título CP deve ser preenchida!",
         u"FPG_LANCTO_CP"},
        {v.fpgBaixaCp <= 0, u"A Forma de Pagamento para baixa do título CP deve ser preenchida!",
         u"FPG_BAIXA_CP"},
    };
    for (const auto &p : passos)
        if (p.falta)
            return recusa(QString::fromUtf16(p.mensagem), kComissoes, QString::fromUtf16(p.campo));
    // A default RecusaVendedor stands for acceptance; GravaVendedor tells the two apart with
    // recusado().
    return {};
}

// A percentage as typed, in hundredths: the sum is compared in whole numbers.
qint64 centesimos(const QString &t)
{
    // Rounding comes twice: first to two decimals, then to a whole number, because a product such
    // as 33.33 * 100 may land just beside 3333 in floating point.
    return qRound64(ArredondaValor(TextoParaValor(t.trimmed()), 2) * 100.0);
}

// Blank text is stored as NULL, not as an empty string, and other text is stored trimmed. The null
// keeps its string type for the binding.
QVariant textoOuNulo(const QString &t)
{
    const QString v = t.trimmed();
    return v.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(v);
}

// Zero and negative codes mean "none chosen" and are stored as NULL.
QVariant codigoOuNulo(int v)
{
    return v > 0 ? QVariant(v) : QVariant(QMetaType::fromType<int>());
}

// The percentages are kept only while habVerbaComercial is "S"; saving with the option off clears
// all four columns, even if the record still carries typed values.
QVariant percentual(const CadastroVendedor &v, const QString &t)
{
    if (v.habVerbaComercial != u"S" || t.trimmed().isEmpty())
        return QVariant(QMetaType::fromType<double>());
    return ArredondaValor(TextoParaValor(t.trimmed()), 2);
}

// Gives the seller's row as text for the audit. The callers take an empty result to mean that the
// company has no such seller.
QString imagem(db::Database &db, int empresa, int codVend)
{
    return ImagemRegistroTravado(
        db, u"SELECT * FROM VD_VENDEDOR WHERE COD_EMP = ? AND COD_VEND = ?"_s, {empresa, codVend});
}

// Relies on the query selecting a constant such as 1: a found row then gives a non-null value.
// Selecting a nullable column would make a row holding NULL look absent.
bool existe(db::Database &db, const QString &sql, const QVariantList &params)
{
    return !db.scalar(sql, params).isNull();
}

// Counter numbering: a counter seller's typed code, checked free; a regular seller's the next
// code of the counter that no seller holds.
std::pair<int, QString> codigoNumeracaoBalcao(db::Database &db, const CadastroVendedor &v)
{
    // A counter seller without a typed code does not stop here; it falls through to the counter
    // below and gets "R" like a regular seller.
    if (v.balcao == u"S" && !v.codVendIntegracao.trimmed().isEmpty()) {
        bool ok = false;
        // The text is converted to a number, so "007" becomes code 7, while letters, zero,
        // negatives and values too large for an int are refused.
        const int cod = v.codVendIntegracao.trimmed().toInt(&ok);
        if (!ok || cod <= 0)
            throw Error(u"Código de integração do vendedor balcão deve ser um número!"_s);
        // The lookup has no company filter, so a code held by a seller of any company counts as
        // taken.
        if (existe(db, u"SELECT 1 FROM VD_VENDEDOR WHERE COD_VEND = ?"_s, {cod}))
            throw Error(u"Código %1 já pertence a outro vendedor!"_s.arg(cod));
        return {cod, u"B"_s};
    }
    // Typed codes can lie ahead of the counter. If the counter gives 41 and a seller already holds
    // 41, the loop draws again until a code is unused.
    for (;;) {
        const int cod = app::ProximoCodigo(db, u"COD_VEND"_s, kTabela);
        if (!existe(db, u"SELECT 1 FROM VD_VENDEDOR WHERE COD_VEND = ?"_s, {cod}))
            return {cod, u"R"_s};
    }
}

bool numeracaoBalcao(db::Database &db, int empresa, const QString &idInstalacao)
{
    // This must come before the query: a missing or NULL ID_AUTENTICACAO_CLI reads as empty text
    // and would otherwise match an empty installation id, switching on counter numbering.
    if (idInstalacao.trimmed().isEmpty())
        return false;
    const QVariant id = db.scalar(
        u"SELECT ID_AUTENTICACAO_CLI FROM PDAS_CONFIG WHERE COD_EMP = ?"_s, {empresa});
    return id.toString().trimmed() == idInstalacao.trimmed();
}

// Writes the whole row from the record. v.codVend chooses between INSERT and UPDATE, while the
// codVend parameter is the code actually used, which for a new seller was drawn by GravaVendedor.
void gravaLinha(db::Database &db, const CadastroVendedor &v, int empresa, int codVend,
                const QString &tipo, const AutorCadastro &autor)
{
    const QString hoje = db::DataHoraServidor(db).date().toString(u"yyyy-MM-dd"_s);
    // The limit is stored as zero or below whatever sign was typed: both 150 and -150 become -150.
    const double limite = -qAbs(ArredondaValor(v.vlrLimNegVb, 2));
    // These 42 names pair by position with the 42 entries of valores, for both statements. A
    // column added, removed or moved here needs the same change there, or values land in the wrong
    // columns.
    QStringList colunas{u"NOME"_s,        u"COM1"_s,        u"EMAIL"_s,
                        u"COD_SUP_VDA"_s, u"OBS"_s,         u"HAB_PDA"_s,
                        u"ID_PDA"_s,      u"HAB_VERBACOMERCIAL"_s,
                        u"VLR_LIM_NEG_VB"_s,
                        u"PERC_RETORNO_EMPRESA"_s, u"PERC_RETORNO_VENDEDOR"_s,
                        u"PERC_RETORNO_VENDAS"_s, u"PERC_RETORNO_INADIMPL"_s,
                        u"BALCAO"_s,      u"COD_VEND_INTEGRACAO"_s, u"COD_LSTPRC"_s,
                        u"LSTPRC_EXCLUSIVA_AFV"_s, u"ATIVO"_s, u"CPF"_s, u"RG"_s, u"CNH"_s,
                        u"ENDERECO"_s,    u"NUMERO"_s,      u"COMPLEMENTO"_s,
                        u"BAIRRO"_s,      u"CIDADE"_s,      u"UF"_s,
                        u"CEP"_s,         u"TELEFONES"_s,   u"CELULAR"_s,
                        u"OBS_VENDEDOR"_s, u"CONSFLXCXA"_s, u"SPREAD"_s,
                        u"COD_CLI_PGTO_COM"_s, u"FPG_BAIXA_CR"_s, u"COD_FORN_PGTO_COM"_s,
                        u"COD_DIV_PAD_CP"_s, u"TIPO_TIT_CP"_s, u"SERIE_TIT_CP"_s,
                        u"ESPECIE_TIT_CP"_s, u"FPG_LANCTO_CP"_s, u"FPG_BAIXA_CP"_s};
    // Flags are normalised to "S" or "N": anything but "S" counts as "N", except ativo, where
    // anything but "N" counts as "S". ID_PDA is cleared when habPda is off, which frees the
    // handheld for another seller. CONSFLXCXA is written as "S" on every save.
    const QVariantList valores{
        v.nome.trimmed().toUpper(), ArredondaValor(v.com1, 2), textoOuNulo(v.email.toLower()),
        codigoOuNulo(v.codSupVda), textoOuNulo(v.obs), v.habPda == u"S" ? u"S"_s : u"N"_s,
        v.habPda == u"S" ? textoOuNulo(v.idPda) : QVariant(QMetaType::fromType<QString>()),
        v.habVerbaComercial == u"S" ? u"S"_s : u"N"_s, limite, percentual(v, v.percEmpresa),
        percentual(v, v.percVendedor), percentual(v, v.percVendas), percentual(v, v.percInadimpl),
        v.balcao == u"S" ? u"S"_s : u"N"_s, textoOuNulo(v.codVendIntegracao),
        textoOuNulo(v.codLstPrc), v.lstPrcExclusivaAfv == u"S" ? u"S"_s : u"N"_s,
        v.ativo == u"N" ? u"N"_s : u"S"_s, textoOuNulo(v.cpf), textoOuNulo(v.rg.toUpper()),
        textoOuNulo(v.cnh.toUpper()), textoOuNulo(v.endereco.toUpper()), textoOuNulo(v.numero),
        textoOuNulo(v.complemento.toUpper()), textoOuNulo(v.bairro.toUpper()),
        codigoOuNulo(v.cidade), textoOuNulo(v.uf.toUpper()), textoOuNulo(v.cep),
        textoOuNulo(v.telefones), textoOuNulo(v.celular), textoOuNulo(v.obsVendedor.toUpper()),
        u"S"_s,
        v.spread.trimmed().isEmpty() ? 0.0 : ArredondaValor(TextoParaValor(v.spread), 2),
        codigoOuNulo(v.codCliPgtoCom), codigoOuNulo(v.fpgBaixaCr), codigoOuNulo(v.codFornPgtoCom),
        codigoOuNulo(v.codDivPadCp), textoOuNulo(v.tipoTitCp), textoOuNulo(v.serieTitCp),
        textoOuNulo(v.especieTitCp), codigoOuNulo(v.fpgLanctoCp), codigoOuNulo(v.fpgBaixaCp)};
    // Company, code and registration date are written only on insertion, so a later save cannot
    // alter them.
    if (!v.codVend) {
        QStringList c = colunas;
        QVariantList vals = valores;
        c << u"COD_EMP"_s << u"COD_VEND"_s << u"DT_CADASTRO"_s;
        vals << empresa << codVend << hoje;
        // tipo is filled only under counter numbering; otherwise TIPO_VENDEDOR is left out of the
        // INSERT. The UPDATE leaves it untouched.
        if (!tipo.isEmpty()) {
            c << u"TIPO_VENDEDOR"_s;
            vals << tipo;
        }
        // One placeholder per column: 42 shared plus 3 for a new row give 45, or 46 with
        // TIPO_VENDEDOR.
        QStringList marcas;
        for (qsizetype i = 0; i < c.size(); ++i)
            marcas << u"?"_s;
        db.exec(u"INSERT INTO VD_VENDEDOR (%1) VALUES (%2)"_s.arg(c.join(u", "_s),
                                                                 marcas.join(u", "_s)),
                vals);
        return;
    }
    QStringList sets;
    for (const QString &c : colunas)
        sets << c + u" = ?"_s;
    sets << u"DT_ALTERA = ?"_s << u"USUARIO = ?"_s;
    // The appended values follow the order of the placeholders: DT_ALTERA and USUARIO close the
    // SET list, then company and code fill the WHERE. The author's name is cut to 40 characters.
    db.exec(u"UPDATE VD_VENDEDOR SET %1 WHERE COD_EMP = ? AND COD_VEND = ?"_s.arg(
                sets.join(u", "_s)),
            valores + QVariantList{hoje, autor.nome.left(40), empresa, codVend});
}

void recusaLarguras(const CadastroVendedor &v)
{
    // Lengths are measured after trimming, as the texts are stored trimmed. A cep of "01310-100"
    // has 9 characters and is refused, while "01310100" has 8 and passes.
    for (const auto &[t, rotulo, largura] :
         {std::tuple{v.nome, u"Nome"_s, 100}, {v.email, u"E-mail"_s, 80}, {v.obs, u"Obs."_s, 40},
          {v.codVendIntegracao, u"Cód. Integração"_s, 20}, {v.cpf, u"CPF"_s, 14},
          {v.rg, u"RG"_s, 18}, {v.cnh, u"CNH"_s, 40}, {v.endereco, u"Endereço"_s, 50},
          {v.numero, u"Número"_s, 10}, {v.complemento, u"Complemento"_s, 50},
          {v.bairro, u"Bairro"_s, 40}, {v.cep, u"CEP"_s, 8}, {v.telefones, u"Telefones"_s, 30},
          {v.celular, u"Celular"_s, 30}, {v.obsVendedor, u"Observação"_s, 200},
          {v.tipoTitCp, u"Tipo Título CP"_s, 4}, {v.serieTitCp, u"Série Título CP"_s, 3},
          {v.especieTitCp, u"Espécie Título CP"_s, 5}})
        if (t.trimmed().size() > largura)
            throw Error(u"O campo %1 aceita no máximo %2 caracteres."_s.arg(
                rotulo, QString::number(largura)));
}

// Every write in this unit asks for its right through here, with the key from
// DireitoCadastroVendedores, so changing that key moves all the checks together.
void exigeDireitoVendedor(db::Database &db, int empresa, const AutorCadastro &a, app::Direito d)
{
    const app::MenuRoutine r = DireitoCadastroVendedores();
    app::exigeDireito(db, empresa, a.codUser, r.system, r.menu, r.item, d);
}

} // namespace

app::MenuRoutine DireitoCadastroVendedores()
{
    return {u"Vendas"_s, 1, 1};
}

// Returns the first refusal in a fixed order and touches no database, so it can run before a save
// is attempted. GravaVendedor calls it again and throws its message.
RecusaVendedor ValidaVendedor(const CadastroVendedor &v)
{
    if (v.nome.trimmed().isEmpty())
        return recusa(u"Nome do vendedor deve ser selecionado!"_s, kBasicas, u"NOME"_s);
    if (v.lstPrcExclusivaAfv == u"S" && v.codLstPrc.trimmed().isEmpty())
        return recusa(u"Selecione uma lista para distribuição exclusiva ou\rdesmarque a opção"
                      " Exclusiva AFV."_s,
                      kListas, u"COD_LSTPRC"_s);
    if (v.habPda == u"S") {
        if (v.idPda.trimmed().isEmpty())
            return recusa(u"PDA modelo deve ser selecionado!"_s, kBasicas, u"ID_PDA"_s);
    }
    // The four percentages matter only with the option on, the same condition under which
    // percentual stores them.
    if (v.habVerbaComercial == u"S") {
        const struct {
            const QString &t;
            const char16_t *mensagem;
            const char16_t *campo;
        } percs[] = {
            {v.percEmpresa, u"% Empresa deve ser selecionada!", u"PERC_RETORNO_EMPRESA"},
            {v.percVendedor, u"% Vendedor deve ser selecionada!", u"PERC_RETORNO_VENDEDOR"},
            {v.percVendas, u"% Verba deve ser selecionada!", u"PERC_RETORNO_VENDAS"},
            {v.percInadimpl, u"% Inadimplência deve ser selecionada!", u"PERC_RETORNO_INADIMPL"},
        };
        qint64 soma = 0;
        for (const auto &p : percs) {
            // Blank is refused but a typed zero is accepted, so a share that does not apply must
            // be entered as 0.
            if (p.t.trimmed().isEmpty())
                return recusa(QString::fromUtf16(p.mensagem), kVerba, QString::fromUtf16(p.campo));
            soma += centesimos(p.t);
        }
        // 10000 hundredths are 100%. Shares of 33.33, 33.33, 33.34 and 0 add up to 3333 + 3333 +
        // 3334 + 0 = 10000 and pass; with 33.33 in third place the sum is 9999 and is refused.
        if (soma != 10000)
            return recusa(u"Soma dos Percentuais de Administração da Verba Comercial,\rdeve ser"
                          " igual a 100!"_s,
                          kVerba, u"PERC_RETORNO_EMPRESA"_s);
    }
    return recusaPagtoComissao(v);
}

// An ini file that cannot be loaded and a missing key both give empty text, which numeracaoBalcao
// takes as ordinary numbering, so a save does not fail over this setting.
QString IdInstalacaoNumeracaoBalcao()
{
    try {
        const db::KelmIni ini = db::KelmIni::load(homePath(u"KELM.INI"_s));
        return ini.value(u"VENDEDORES"_s, u"ID_NUMERACAO_BALCAO"_s).value_or(QString()).trimmed();
    } catch (const std::exception &) {
        return {};
    }
}

int GravaVendedor(db::Database &db, const CadastroVendedor &v, int empresa,
                  const AutorCadastro &autor, const QString &idInstalacao)
{
    // Runs before the transaction because it needs only the record; a text that is too long is
    // refused without reaching the database.
    recusaLarguras(v);
    // Lives outside the lambda so the code can be returned. Each pass assigns it again, so a retry
    // does not keep a number drawn by an earlier pass.
    int codVend = 0;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // A seller with a code needs the right to alter, a new one the right to include.
        exigeDireitoVendedor(db, empresa, autor,
                             v.codVend ? app::Direito::Alterar : app::Direito::Incluir);
        if (const RecusaVendedor r = ValidaVendedor(v); r.recusado())
            throw Error(r.mensagem);
        // Kept table-wide: a handheld serves one seller, of any company.
        if (v.habPda == u"S") {
            // Locks the rows that hold this handheld, so that its holder cannot be changed between
            // this check and the commit.
            QSqlQuery q = db::lockRows(
                db, u"SELECT COD_EMP, COD_VEND FROM VD_VENDEDOR WHERE ID_PDA = ?"_s,
                {v.idPda.trimmed()});
            // The seller being saved may already hold the handheld itself. A new seller compares
            // as -1, so any row found with a positive code is another seller.
            while (q.next())
                if (q.value(0).toInt() != empresa || q.value(1).toInt() != v.codVend.value_or(-1)) {
                    // The model is looked up only for the message; when the saving company has
                    // none on record, the handheld's id is shown instead.
                    const QString modelo =
                        db.scalar(u"SELECT MODELO FROM PDAS_PDA WHERE COD_EMP = ? AND ID_PDA = ?"_s,
                                  {empresa, v.idPda.trimmed()})
                            .toString()
                            .trimmed();
                    throw Error(u"PDA "_s + (modelo.isEmpty() ? v.idPda.trimmed() : modelo) +
                                u" já está vinculado à outro vendedor."_s);
                }
        }
        QString antes;
        QString tipo;
        if (v.codVend) {
            codVend = *v.codVend;
            // The image must be taken before gravaLinha, or the audit row would show the new
            // values on both sides. It also proves that the seller exists, since an UPDATE
            // matching no row would otherwise go unnoticed here.
            antes = imagem(db, empresa, codVend);
            if (antes.isEmpty())
                throw Error(u"Vendedor %1 não encontrado."_s.arg(codVend));
        } else if (numeracaoBalcao(db, empresa, idInstalacao)) {
            // Only new sellers reach the numbering, so changing codVendIntegracao later does not
            // change a seller's code.
            std::tie(codVend, tipo) = codigoNumeracaoBalcao(db, v);
        } else {
            codVend = app::ProximoCodigo(db, u"COD_VEND"_s, kTabela);
        }
        gravaLinha(db, v, empresa, codVend, tipo, autor);
        // Only an alteration is audited here. The second image is read after the write, so it
        // shows the row as stored, and the log joins the same transaction as the change.
        if (v.codVend)
            app::GravaLogTabelaObrigatorio(db, kRotina, kTabela, autor.nome, u"SALVAR"_s,
                                           db::DataHoraServidor(db), antes,
                                           imagem(db, empresa, codVend));
        tx.commit();
    });
    return codVend;
}

void ExcluiVendedor(db::Database &db, int empresa, int codVend, const AutorCadastro &autor)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        exigeDireitoVendedor(db, empresa, autor, app::Direito::Excluir);
        // Read before the DELETE, since the audit row needs the contents that are about to
        // disappear.
        const QString antes = imagem(db, empresa, codVend);
        if (antes.isEmpty())
            throw Error(u"Vendedor %1 não encontrado."_s.arg(codVend));
        // A single client of the company pointing at the seller is enough to refuse the deletion,
        // and nothing has been deleted by then.
        if (existe(db, u"SELECT 1 FROM TCLIENTES WHERE COD_EMP = ? AND VENDEDOR = ? LIMIT 1"_s,
                   {empresa, codVend}))
            throw Error(u"Existe(m) cliente(s) vinculado(s) à esse vendedor. Exclusão não"
                        " permitida!"_s);
        // The price list links go first, so no link is left naming a deleted seller.
        db.exec(u"DELETE FROM VD_VENDEDOR_LSTPRC WHERE COD_EMP = ? AND COD_VEND = ?"_s,
                {empresa, codVend});
        db.exec(u"DELETE FROM VD_VENDEDOR WHERE COD_EMP = ? AND COD_VEND = ?"_s,
                {empresa, codVend});
        app::GravaLogTabelaObrigatorio(db, kRotina, kTabela, autor.nome, u"EXCLUIR"_s,
                                       db::DataHoraServidor(db), QString(), antes);
        tx.commit();
    });
}

void AdicionaListaVendedor(db::Database &db, int empresa, std::optional<int> codVend,
                           const QString &codLstPrc, const AutorCadastro &autor)
{
    // The links are keyed by the seller's code, which does not exist until the first save. This
    // check precedes the blank-list test, so an unsaved seller is refused even with no list
    // chosen.
    if (!codVend)
        throw Error(u"Vínculo de Múltiplas Listas só é permitido para cadastro de vendedor já"
                    " salvo!"_s);
    // A row without a list is dropped silently, as the register does.
    if (codLstPrc.trimmed().isEmpty())
        return;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        exigeDireitoVendedor(db, empresa, autor, app::Direito::Alterar);
        // The list must belong to the same company; its code is trimmed here exactly as it is in
        // the insert.
        if (!existe(db, u"SELECT 1 FROM VD_LISTAPRECO WHERE COD_EMP = ? AND COD_LSTPRC = ?"_s,
                    {empresa, codLstPrc.trimmed()}))
            throw Error(u"Lista de preço %1 não encontrada."_s.arg(codLstPrc.trimmed()));
        // Adding a list that is already linked is not an error: the insert is skipped and the call
        // ends normally.
        if (!existe(db, u"SELECT 1 FROM VD_VENDEDOR_LSTPRC WHERE COD_EMP = ? AND COD_VEND = ? AND"
                        " COD_LSTPRC = ?"_s,
                    {empresa, *codVend, codLstPrc.trimmed()}))
            db.exec(u"INSERT INTO VD_VENDEDOR_LSTPRC (COD_EMP, COD_VEND, COD_LSTPRC) VALUES"
                    " (?, ?, ?)"_s,
                    {empresa, *codVend, codLstPrc.trimmed()});
        tx.commit();
    });
}

void RemoveListaVendedor(db::Database &db, int empresa, int codVend, const QString &codLstPrc,
                         const AutorCadastro &autor)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        exigeDireitoVendedor(db, empresa, autor, app::Direito::Alterar);
        // Removing a link that does not exist deletes no row and raises no refusal. The code is
        // trimmed to match the form in which AdicionaListaVendedor stored it.
        db.exec(u"DELETE FROM VD_VENDEDOR_LSTPRC WHERE COD_EMP = ? AND COD_VEND = ? AND"
                " COD_LSTPRC = ?"_s,
                {empresa, codVend, codLstPrc.trimmed()});
        tx.commit();
    });
}

} // namespace tarvo::admin
