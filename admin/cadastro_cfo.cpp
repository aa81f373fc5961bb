/*
 * Keeps the fiscal operation codes of a company. One table of field descriptors drives the
 * reading, the width check, the INSERT and the UPDATE, so the column lists cannot drift apart.
 * Saving and deleting each run in a transaction inside a retry wrapper, in a fixed order: right,
 * row image, refusals, write, log, commit. Customers refer to a row by its key and product tax
 * rows by its fiscal code, and so each kind of link has its own check.
 */
#include "admin/cadastro_cfo.h"

#include "admin/imagem_registro.h"
#include "framework/app/audit_log.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::admin {

using namespace Qt::StringLiterals;

namespace {

const QString kRotina = u"UF_frmCFO"_s;
const QString kTabela = u"TCFO"_s;

// Ties a column to its caption for messages, its greatest length in characters and the struct
// member that holds its value.
struct Campo {
    const char16_t *coluna;
    const char16_t *rotulo;
    int largura;
    QString CadastroCFO::*membro;
};

const QList<Campo> &campos()
{
    using C = CadastroCFO;
    // A new field needs its entry here, its struct member and its database column; the statements
    // then pick it up. The column names are pasted into the SQL, so they must remain literals.
    static const QList<Campo> c{
        {u"COD_FISCAL", u"Código Fiscal", 5, &C::codFiscal},
        {u"DESCRICAO", u"Descrição", 40, &C::descricao},
        {u"EST", u"Tipo de Operação", 1, &C::est},
        {u"CONTAS", u"Gera Contas no Financeiro", 1, &C::contas},
        {u"ESTORNO", u"Estorno", 1, &C::estorno},
        {u"FORA_ESTADO", u"Fora do Estado", 1, &C::foraEstado},
        {u"DEVOLUCAO_PEDVDA", u"Devolução de Pedido de Venda", 1, &C::devolucaoPedVda},
        {u"TRANSFERENCIA", u"Transferência", 1, &C::transferencia},
        {u"COD_FISCAL_CP_TRANSF", u"CFOP Contra-Partida", 5, &C::codFiscalCpTransf},
        {u"COD_FISCAL_DEVOL", u"CFOP Devolução", 5, &C::codFiscalDevol},
        {u"MOV_ESTOQUE", u"Movimenta Estoque", 1, &C::movEstoque},
        {u"HAB_DEV_TOTAL_NF", u"Devolução Total - NF", 1, &C::habDevTotalNf},
        {u"HAB_PRECIFICACAO", u"Habilita Precificação", 1, &C::habPrecificacao},
        {u"HAB_COMPRAS", u"Habilita Compras", 1, &C::habCompras},
        {u"HAB_IMPORTACAO", u"Habilita Importação", 1, &C::habImportacao},
        {u"HAB_EXPORTACAO", u"Habilita Exportação", 1, &C::habExportacao},
        {u"LANCAMENTO_FISCAL", u"Desconsidera Processo de NF de Produtor Rural", 1,
         &C::lancamentoFiscal},
        {u"CONSIDERA_APURACAO_CREDITO", u"Considera valor na apuração de crédito", 1,
         &C::consideraApuracaoCredito},
        {u"COD_CONTA_CONTABIL", u"Conta Contábil (Obrigações Acessórias)", 60,
         &C::codContaContabil},
    };
    return c;
}

// Blank text is stored as NULL, not as an empty string. The null keeps the string type, and it
// turns back into empty text in the width check.
QVariant valor(const CadastroCFO &r, const Campo &c)
{
    const QString t = (r.*c.membro).trimmed();
    return t.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t);
}

// Callers also read an empty image as proof that the company has no such row.
QString imagem(db::Database &db, int empresa, int codCfo)
{
    return ImagemRegistroTravado(db, u"SELECT * FROM TCFO WHERE COD_EMP = ? AND COD_CFO = ?"_s,
                                 {empresa, codCfo});
}

void exigeDireitoCFO(db::Database &db, int empresa, const AutorCadastro &autor, app::Direito d)
{
    const app::MenuRoutine r = DireitoCadastroCFO();
    app::exigeDireito(db, empresa, autor.codUser, r.system, r.menu, r.item, d);
}

void recusaDuplicado(db::Database &db, int empresa, const CadastroCFO &r)
{
    // The row being saved must not count as its own duplicate. Saving row 7 with code 5102 skips
    // row 7 but is refused if row 9 holds 5102. A new row has no key yet, so -1 stands in and
    // leaves the numbered rows in the comparison.
    const QVariant outro = db.scalar(u"SELECT COD_CFO FROM TCFO WHERE COD_EMP = ? AND"
                                     " TRIM(COD_FISCAL) = ? AND COD_CFO <> ? LIMIT 1"_s,
                                     {empresa, r.codFiscal.trimmed(), r.codCfo.value_or(-1)});
    if (!outro.isNull())
        throw Error(u"Cód. Fiscal já cadastrado em outro registro!"_s);
}

bool produtoUsa(db::Database &db, int empresa, const QString &codFiscal)
{
    // The link is the text of the code, not COD_CFO, which is why renumbering a row could cut
    // products off from it. Both sides are trimmed so that padding does not hide a match.
    return !db.scalar(u"SELECT 1 FROM CE_PRODUTOS_TRIB WHERE COD_EMP = ? AND TRIM(CFOP) = ?"
                      " LIMIT 1"_s,
                      {empresa, codFiscal.trimmed()})
                .isNull();
}

const QString kProdutoVinculado = u"Existe um produto fiscalmente vinculado à esse CFOP! %1"_s;

void recusaCampos(const CadastroCFO &r)
{
    if (r.descricao.trimmed().isEmpty())
        throw Error(u"Descrição deve ser preenchido(a) !"_s);
    // Measures the value as it will be stored, so outer spaces do not count. The caption in the
    // message is the one from the field table.
    for (const Campo &c : campos())
        if (valor(r, c).toString().size() > c.largura)
            throw Error(u"O campo %1 aceita no máximo %2 caracteres."_s.arg(
                QString::fromUtf16(c.rotulo), QString::number(c.largura)));
}

void insere(db::Database &db, int empresa, int codCfo, const CadastroCFO &r)
{
    // The three lists grow together, starting with the key, so that name, placeholder and value
    // share the same position.
    QStringList nomes{u"COD_EMP"_s, u"COD_CFO"_s};
    QStringList marcas{u"?"_s, u"?"_s};
    QVariantList valores{empresa, codCfo};
    for (const Campo &c : campos()) {
        nomes << QString::fromUtf16(c.coluna);
        marcas << u"?"_s;
        valores << valor(r, c);
    }
    db.exec(u"INSERT INTO TCFO (%1) VALUES (%2)"_s.arg(nomes.join(u", "_s), marcas.join(u", "_s)),
            valores);
}

void altera(db::Database &db, int empresa, int codCfo, const CadastroCFO &r)
{
    QStringList sets;
    QVariantList valores;
    for (const Campo &c : campos()) {
        sets << QString::fromUtf16(c.coluna) + u" = ?"_s;
        valores << valor(r, c);
    }
    // The key values go last because the WHERE placeholders come after those of the SET.
    valores << empresa << codCfo;
    db.exec(u"UPDATE TCFO SET %1 WHERE COD_EMP = ? AND COD_CFO = ?"_s.arg(sets.join(u", "_s)),
            valores);
}

} // namespace

app::MenuRoutine DireitoCadastroCFO()
{
    return {app::sistemaPrincipal(), 1, 3};
}

bool ValidaCodFiscal(const QString &codFiscal)
{
    const QString t = codFiscal.trimmed();
    if (t.size() != 4)
        return false;
    // Only the plain digits 0 to 9 pass. QChar's own digit test would also accept digits of other
    // scripts.
    for (QChar ch : t)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

std::optional<CadastroCFO> LeCadastroCFO(db::Database &db, int empresa, int codCfo)
{
    QSqlQuery q = db.exec(u"SELECT * FROM TCFO WHERE COD_EMP = ? AND COD_CFO = ?"_s,
                          {empresa, codCfo});
    if (!q.next())
        return std::nullopt;
    CadastroCFO r;
    r.codCfo = codCfo;
    const QSqlRecord rec = q.record();
    // Columns are looked up by name, since SELECT * fixes no order here. A NULL becomes empty text
    // and replaces the struct's default: a stored NULL in MOV_ESTOQUE gives an empty movEstoque,
    // not "S".
    for (const Campo &c : campos())
        r.*c.membro = q.value(rec.indexOf(QString::fromUtf16(c.coluna))).toString().trimmed();
    return r;
}

int GravaCFO(db::Database &db, const CadastroCFO &r, int empresa, const AutorCadastro &autor)
{
    // Lives outside the lambda so that the key found by the run that finished can be returned.
    int codCfo = 0;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        exigeDireitoCFO(db, empresa, autor, r.codCfo ? app::Direito::Alterar : app::Direito::Incluir);
        // Taken before the UPDATE, as the log needs the old values. For a new row it stays empty,
        // and so the check below also looks at codCfo.
        const QString antes = r.codCfo ? imagem(db, empresa, *r.codCfo) : QString();
        if (r.codCfo && antes.isEmpty())
            throw Error(u"CFO %1 não encontrado."_s.arg(*r.codCfo));
        recusaDuplicado(db, empresa, r);
        if (r.codCfo) {
            const QString anterior =
                db.scalar(u"SELECT COD_FISCAL FROM TCFO WHERE COD_EMP = ? AND COD_CFO = ?"_s,
                          {empresa, *r.codCfo})
                    .toString()
                    .trimmed();
            // Compares with the code in the table, not with one the caller remembers. If the row
            // holds 5102 and 5405 is typed, a product on 5102 blocks the save; with 5102 left as
            // it is, the product query is not even run.
            if (anterior != r.codFiscal.trimmed() && produtoUsa(db, empresa, anterior))
                throw Error(kProdutoVinculado.arg(u"Alteração não permitida!"_s));
        }
        if (!ValidaCodFiscal(r.codFiscal))
            throw Error(u"Código Fiscal inserido não é válido!"_s);
        recusaCampos(r);
        if (!r.codCfo) {
            // Numbered over the whole table, whatever company holds the highest code.
            codCfo = app::ProximoCodigo(db, u"COD_CFO"_s, kTabela);
            insere(db, empresa, codCfo, r);
            tx.commit();
            // Ends the lambda only. A new row is committed without a log entry.
            return;
        }
        codCfo = *r.codCfo;
        altera(db, empresa, codCfo, r);
        // Both the change and its log entry come before the commit, and the new image is read back
        // from the table after the UPDATE.
        app::GravaLogTabelaObrigatorio(db, kRotina, kTabela, autor.nome, u"SALVAR"_s,
                                       db::DataHoraServidor(db), antes,
                                       imagem(db, empresa, codCfo));
        tx.commit();
    });
    return codCfo;
}

void ExcluiCadastroCFO(db::Database &db, int empresa, int codCfo, const AutorCadastro &autor)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        exigeDireitoCFO(db, empresa, autor, app::Direito::Excluir);
        const QString antes = imagem(db, empresa, codCfo);
        if (antes.isEmpty())
            throw Error(u"CFO %1 não encontrado."_s.arg(codCfo));
        // TCLIENTES.CFOP is compared with the numeric key COD_CFO, whereas the product check
        // further down needs the four-digit code.
        if (!db.scalar(u"SELECT 1 FROM TCLIENTES WHERE COD_EMP = ? AND CFOP = ? LIMIT 1"_s,
                       {empresa, codCfo})
                 .isNull())
            throw Error(u"Existe um cliente vinculado à esse CFOP! Exclusão não permitida!"_s);
        // Has to be read while the row still exists, since the parameters bring only the key.
        const QString codFiscal =
            db.scalar(u"SELECT COD_FISCAL FROM TCFO WHERE COD_EMP = ? AND COD_CFO = ?"_s,
                      {empresa, codCfo})
                .toString();
        if (produtoUsa(db, empresa, codFiscal))
            throw Error(kProdutoVinculado.arg(u"Exclusão não permitida!"_s));
        db.exec(u"DELETE FROM TCFO WHERE COD_EMP = ? AND COD_CFO = ?"_s, {empresa, codCfo});
        // The image taken before the DELETE becomes the old side of the entry; the new side is
        // empty.
        app::GravaLogTabelaObrigatorio(db, kRotina, kTabela, autor.nome, u"EXCLUIR"_s,
                                       db::DataHoraServidor(db), QString(), antes);
        tx.commit();
    });
}

} // namespace tarvo::admin
