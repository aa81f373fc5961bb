/*
 * Keeps the segments, the company structures and the links between segments and XML datasets: it
 * checks, saves and deletes them, builds a tree of the links and runs the grids' searches. A save
 * checks the user's right, then the record, and writes inside a transaction; it returns a refusal
 * or the row's ID, and other failures are thrown. Saving a link and deleting a segment lock the
 * same segment row, so one waits for the other. The searches only change the SQL and values of
 * datasets whose fields the constructor has declared.
 */
#include "salesforce/segmentos.h"

#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "salesforce/pdas_config.h"

#include <QSqlQuery>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// Limit of both NOME and NOME_ARQUIVO_XML, so the fixed parts of the file name take away from what
// a segment's name may use.
constexpr int kTamanhoNomeSegmento = 60;
constexpr int kTamanhoNomeEstrutura = 200;

// Carries no WHERE or ORDER BY, because the searches append theirs; the same holds for the next
// two. TRAD_SITUACAO turns '1' into Ativo, '2' into Inativo and another value into an empty text.
const QString kSelectSegmentos =
    u"SELECT ID_SEGMENTO, NOME, NOME_ARQUIVO_XML, DT_CRIACAO, DT_ALTERACAO, SITUACAO,"
    " CASE SITUACAO WHEN '1' THEN 'Ativo' WHEN '2' THEN 'Inativo' ELSE '' END AS TRAD_SITUACAO,"
    " ADIC_HORARIO_NOME_ARQUIVO, HAB_ORBELO, HAB_SARVIK FROM AFVC_SEGMENTOS"_s;
const QString kSelectEstruturas =
    u"SELECT ID_ESTRUTURA, NOME, SEQ, DT_CRIACAO, DT_ALTERACAO FROM AFVC_ESTRUTURA_EMPRESA"_s;
const QString kSelectSegmentosDistrib =
    u"SELECT SD.ID_SEGDISTR, SD.DT_CRIACAO, SD.DT_ALTERACAO, SD.ID_SEGMENTO, SD.ID_DATASETXML,"
    " S.NOME AS SEG_NOME, D.NOME AS DATA_NOME FROM AFVC_SEGMENTOSDISTRIB SD"
    " INNER JOIN AFVC_SEGMENTOS S ON S.ID_SEGMENTO = SD.ID_SEGMENTO"
    " INNER JOIN AFVC_DATASETXML D ON D.ID_DATASETXML = SD.ID_DATASETXML"_s;

// Compares exactly, case included, so the name must come already trimmed and in capitals, as
// GravaSegmento prepares it.
bool nomeReservadoSegmento(const QString &nome)
{
    return nome == u"TOTAL"_s || nome == u"PARC"_s || nome == u"RASCUNHOPED"_s;
}

// Returns the text unchanged when it fits, so a call can stand inside a list of values; a longer
// one throws and is not cut. The length is in UTF-16 units: a character outside the basic plane
// counts as 2.
QString textoQueCabe(const QString &texto, const char *coluna, int tamanho)
{
    if (texto.size() > tamanho)
        throw Error(u"Valor longo demais para a coluna %1: %2 caracteres, o máximo é %3."_s
                        .arg(QString::fromLatin1(coluna))
                        .arg(texto.size())
                        .arg(tamanho));
    return texto;
}

// Passes the value through when it is on the list and throws otherwise. The match is exact: 's' or
// an empty text fails against S and N.
QString umDe(const QString &valor, const QStringList &validos, const char *coluna)
{
    if (!validos.contains(valor))
        throw Error(u"Valor inválido para a coluna %1: '%2'."_s.arg(QString::fromLatin1(coluna),
                                                                   valor));
    return valor;
}

// Company and user of the session, joined from two context records so that the rights check and
// the audit read one structure.
struct Usuario {
    int empresa = 0;
    int codigo = 0;
    QString nome;
};

Usuario usuarioLogado()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    db::TRyApplicationContextCompanyData e;
    db::TRyApplicationContext::GetCompanyData(e);
    return {e.companyCode, u.userCode, u.name};
}

// Checks a right on one item of the segmentation menu for the logged user in the current company.
// Saves and deletions call it before they open their transaction.
void exige(db::Database &db, int item, app::Direito direito)
{
    const Usuario u = usuarioLogado();
    app::exigeDireito(db, u.empresa, u.codigo, SistemaAdmAfv(), kMenuSegmentacao, item, direito);
}

// An ID above 0 means an edit, 0 or less a new record. The saves choose between INSERT and UPDATE
// on the same bound; if the two differed, the wrong right would be checked.
app::Direito direitoDaGravacao(int id)
{
    return id > 0 ? app::Direito::Alterar : app::Direito::Incluir;
}

// An UPDATE that matches no row is not an SQL error, so the count is tested here. The saves call
// it before their commit, and the exception keeps them from reporting success for a row deleted
// meanwhile.
void exigeAtualizado(int linhas, const QString &tabela, int id)
{
    if (linhas == 0)
        throw Error(u"Registro %1 de %2 não encontrado."_s.arg(id).arg(tabela));
}

// Reads again from the start: the search's condition and its values.
void reabre(db::Dataset &d, const QString &sql, const QVariantList &valores)
{
    d.Close();
    // Text and values are replaced together, since the values must match the new text's
    // placeholders in number and order.
    d.setSql(sql);
    d.setParams(valores);
    d.Open();
}

// The condition of a search on a column: an integer column compared as text, so that what was
// typed is matched as typed.
QString condicao(const QString &coluna, bool inteira, const Pesquisa &p, QVariantList &valores)
{
    const QString texto = p.texto.trimmed().toUpper();
    // 12 characters hold any 32-bit integer with its sign, 11 at most. An exact search for 7 on
    // ID_SEGMENTO gives WHERE CAST(ID_SEGMENTO AS VARCHAR(12)) = ? with the value 7; typing 07
    // finds nothing, because text is compared with text. On text columns both sides are in
    // capitals, so case does not matter.
    const QString expr = (inteira ? u"CAST(%1 AS VARCHAR(12))"_s : u"UPPER(%1)"_s).arg(coluna);
    // Each branch appends its value along with the condition that uses it, so the two stay in
    // step. The operator has to go with the pattern that likeContains builds.
    if (p.semelhanca) {
        valores << db::likeContains(texto);
        return u" WHERE "_s + expr + db::likeOperator();
    }
    valores << texto;
    return u" WHERE "_s + expr + u" = ?"_s;
}

// Returns only the first refusal, with the column it concerns. The normalised name comes as its
// own argument because s.NOME is still as typed.
std::optional<RecusaCadastro> validaSegmento(const RegistroSegmento &s, const QString &nome)
{
    if (nome.isEmpty())
        return RecusaCadastro{u"Informe o nome do segmento!"_s, u"NOME"_s};
    if (nomeReservadoSegmento(nome))
        return RecusaCadastro{u"Nome de Segmento "_s + nome +
                                  u" é reservado pelo sistema!\nOperação cancelada."_s,
                              u"NOME"_s};
    // Only S counts as enabled: S with N passes, while N with N is refused under HAB_ORBELO.
    if (s.HAB_ORBELO != u"S"_s && s.HAB_SARVIK != u"S"_s)
        return RecusaCadastro{
            u"Habilite ao menos uma solução Tarvo para utilização do segmento!"_s,
            u"HAB_ORBELO"_s};
    return std::nullopt;
}

} // namespace

// VENDAS gives XMLPACKVENDAS.XML. SemeiaSegmentosReservados builds the same pattern by itself, so
// a change here has to be made there too.
QString NomeArquivoXmlSegmento(const QString &nome)
{
    return u"XMLPACK"_s + nome + u".XML"_s;
}

// Measures the fixed parts by building the file name of an empty segment name: XMLPACK.XML has 11
// characters, which leaves 60 - 11 = 49 for the name.
int TamanhoMaximoNomeSegmento()
{
    return kTamanhoNomeSegmento - int(NomeArquivoXmlSegmento(QString()).size());
}

// TOTAL and PARC are recognised by their fixed keys 1 and 2, RASCUNHOPED by its name, whatever its
// ID. An empty result means no objection.
std::optional<QString> RecusaAlteracaoSegmento(int idSegmento, const QString &nome)
{
    if (idSegmento == 1)
        return u"Não é permitida a alteração do Segmento TOTAL! Operação cancelada."_s;
    if (idSegmento == 2)
        return u"Não é permitida a alteração do Segmento PARC! Operação cancelada."_s;
    if (nome.trimmed() == u"RASCUNHOPED"_s)
        return u"Não é permitida a alteração do Segmento RASCUNHOPED!\nOperação cancelada."_s;
    return std::nullopt;
}

// Makes the same tests as RecusaAlteracaoSegmento with the texts for a deletion; a segment
// reserved later has to enter both.
std::optional<QString> RecusaExclusaoSegmento(int idSegmento, const QString &nome)
{
    if (idSegmento == 1)
        return u"Não é permitida a exclusão do Segmento TOTAL! Operação cancelada."_s;
    if (idSegmento == 2)
        return u"Não é permitida a exclusão do Segmento PARC! Operação cancelada."_s;
    if (nome.trimmed() == u"RASCUNHOPED"_s)
        return u"Não é permitida a exclusão do Segmento RASCUNHOPED!\nOperação cancelada."_s;
    return std::nullopt;
}

// Goes from the right to the refusals that need no database, then to the limits that throw; only
// after these does a transaction open to look for a repeated name. The name is stored trimmed and
// in capitals.
ResultadoCadastro GravaSegmento(db::Database &db, const RegistroSegmento &s)
{
    exige(db, kItemSegmentos, direitoDaGravacao(s.ID_SEGMENTO));
    const QString nome = s.NOME.trimmed().toUpper();
    ResultadoCadastro r;
    r.recusa = validaSegmento(s, nome);
    if (r.recusa)
        return r;
    if (nome.contains(u'_'))
        throw Error(u"O nome do segmento não pode conter \"_\"."_s);
    // Both lengths are tested: a name of 50 characters passes the limit of 60 on NOME, but its
    // file name has 61 and throws on NOME_ARQUIVO_XML.
    const QString arquivo =
        textoQueCabe(NomeArquivoXmlSegmento(textoQueCabe(nome, "NOME", kTamanhoNomeSegmento)),
                     "NOME_ARQUIVO_XML", kTamanhoNomeSegmento);
    // One list serves the INSERT and the UPDATE, so both statements must name these six columns in
    // this order. The date and, for the UPDATE, the ID are added behind it.
    const QVariantList valores{nome,
                               arquivo,
                               umDe(s.SITUACAO, {u"1"_s, u"2"_s}, "SITUACAO"),
                               umDe(s.ADIC_HORARIO_NOME_ARQUIVO, {u"S"_s, u"N"_s},
                                    "ADIC_HORARIO_NOME_ARQUIVO"),
                               umDe(s.HAB_ORBELO, {u"S"_s, u"N"_s}, "HAB_ORBELO"),
                               umDe(s.HAB_SARVIK, {u"S"_s, u"N"_s}, "HAB_SARVIK")};
    db::runWithRetries(db, [&] {
        // The block may run more than once; clearing r drops a refusal or an ID left by an earlier
        // attempt.
        r = {};
        db::Transaction tx(db);
        QSqlQuery q = db.exec(u"SELECT ID_SEGMENTO FROM AFVC_SEGMENTOS WHERE NOME = ?"
                              " ORDER BY ID_SEGMENTO"_s,
                              {nome});
        // For a new record, a row with this name is enough to refuse. For an edit the row found
        // may be the record itself: with VENDAS stored only under ID 5, saving ID 5 passes, while
        // giving that name to ID 6 is refused.
        if (q.next() && (s.ID_SEGMENTO <= 0 || q.value(0).toInt() != s.ID_SEGMENTO)) {
            r.recusa = RecusaCadastro{u"Nome '"_s + nome +
                                          u"' já informado para o cadastro ID: "_s +
                                          q.value(0).toString() +
                                          u"\nRepetição não permitida! Operação cancelada."_s,
                                      u"NOME"_s};
            return;
        }
        const QDateTime agora = db::DataHoraServidor(db);
        if (s.ID_SEGMENTO <= 0) {
            db.exec(u"INSERT INTO AFVC_SEGMENTOS (NOME, NOME_ARQUIVO_XML, SITUACAO,"
                    " ADIC_HORARIO_NOME_ARQUIVO, HAB_ORBELO, HAB_SARVIK, DT_CRIACAO)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                    valores + QVariantList{agora});
            // The database assigns the key, so it is read back by the name, which the search above
            // found unused in this same transaction.
            r.id = db.scalar(u"SELECT ID_SEGMENTO FROM AFVC_SEGMENTOS WHERE NOME = ?"_s, {nome})
                       .toInt();
        } else {
            exigeAtualizado(db.write(u"UPDATE AFVC_SEGMENTOS SET NOME = ?, NOME_ARQUIVO_XML = ?,"
                                     " SITUACAO = ?, ADIC_HORARIO_NOME_ARQUIVO = ?,"
                                     " HAB_ORBELO = ?, HAB_SARVIK = ?, DT_ALTERACAO = ?"
                                     " WHERE ID_SEGMENTO = ?"_s,
                                     valores + QVariantList{agora, s.ID_SEGMENTO}),
                            u"AFVC_SEGMENTOS"_s, s.ID_SEGMENTO);
            r.id = s.ID_SEGMENTO;
        }
        tx.commit();
    });
    return r;
}

QString MensagemSegmentoVinculado()
{
    return u"Segmento está vinculado a um ou mais segmentos de distribuição!\n"
           "Operação cancelada!"_s;
}

// ExcluiSegmento asks this after locking the segment. Without that lock the answer can be out of
// date by the time it is used.
bool SegmentoTemDistribuicao(db::Database &db, int idSegmento)
{
    return db.scalar(u"SELECT COUNT(*) FROM AFVC_SEGMENTOSDISTRIB WHERE ID_SEGMENTO = ?"_s,
                     {idSegmento})
               .toInt() > 0;
}

// Returns the refusal text, or nothing once the deletion is done. The lock must come before the
// count: the other way round, a link saved between the two would be missed.
std::optional<QString> ExcluiSegmento(db::Database &db, int idSegmento)
{
    exige(db, kItemSegmentos, app::Direito::Excluir);
    std::optional<QString> recusa;
    db::runWithRetries(db, [&] {
        recusa.reset();
        db::Transaction tx(db);
        // A distribution segment saved meanwhile waits for this lock.
        db::lockRows(db, u"SELECT ID_SEGMENTO FROM AFVC_SEGMENTOS WHERE ID_SEGMENTO = ?"_s,
                     {idSegmento});
        if (SegmentoTemDistribuicao(db, idSegmento)) {
            recusa = MensagemSegmentoVinculado();
            return;
        }
        db.exec(u"DELETE FROM AFVC_SEGMENTOS WHERE ID_SEGMENTO = ?"_s, {idSegmento});
        tx.commit();
    });
    return recusa;
}

// Here the sequence, not the name, is checked for repetition. A missing SEQ is refused before
// anything else, and the later uses of *e.SEQ depend on that.
ResultadoCadastro GravaEstrutura(db::Database &db, const RegistroEstrutura &e)
{
    exige(db, kItemEstruturas, direitoDaGravacao(e.ID_ESTRUTURA));
    const QString nome = e.NOME.trimmed().toUpper();
    ResultadoCadastro r;
    if (!e.SEQ) {
        r.recusa = RecusaCadastro{u"Informe a sequência da estrutura!"_s, u"SEQ"_s};
        return r;
    }
    if (nome.isEmpty()) {
        r.recusa = RecusaCadastro{u"Informe o nome da estrutura!"_s, u"NOME"_s};
        return r;
    }
    textoQueCabe(nome, "NOME", kTamanhoNomeEstrutura);
    db::runWithRetries(db, [&] {
        r = {};
        db::Transaction tx(db);
        // Leaving out the own ID lets an edit keep its sequence: structure 4 with SEQ 10 can be
        // saved again with 10, while another structure holding 10 blocks it.
        QSqlQuery q = db.exec(u"SELECT ID_ESTRUTURA, NOME FROM AFVC_ESTRUTURA_EMPRESA"
                              " WHERE SEQ = ? AND ID_ESTRUTURA <> ?"_s,
                              {*e.SEQ, e.ID_ESTRUTURA});
        if (q.next()) {
            r.recusa = RecusaCadastro{u"Sequência informada já está sendo utilizada pela \n"
                                      "estrutura "_s +
                                          q.value(0).toString() + u" - "_s +
                                          q.value(1).toString().trimmed() +
                                          u".\nOperação cancelada!"_s,
                                      u"SEQ"_s};
            return;
        }
        const QDateTime agora = db::DataHoraServidor(db);
        if (e.ID_ESTRUTURA <= 0) {
            // Unlike a segment's, this key is obtained before the INSERT and written explicitly,
            // so nothing has to be read back afterwards.
            r.id = app::ProximoCodigo(db, u"ID_ESTRUTURA"_s, u"AFVC_ESTRUTURA_EMPRESA"_s);
            db.exec(u"INSERT INTO AFVC_ESTRUTURA_EMPRESA (ID_ESTRUTURA, NOME, SEQ, DT_CRIACAO)"
                    " VALUES (?, ?, ?, ?)"_s,
                    {r.id, nome, *e.SEQ, agora});
        } else {
            exigeAtualizado(db.write(u"UPDATE AFVC_ESTRUTURA_EMPRESA SET NOME = ?, SEQ = ?,"
                                     " DT_ALTERACAO = ? WHERE ID_ESTRUTURA = ?"_s,
                                     {nome, *e.SEQ, agora, e.ID_ESTRUTURA}),
                            u"AFVC_ESTRUTURA_EMPRESA"_s, e.ID_ESTRUTURA);
            r.id = e.ID_ESTRUTURA;
        }
        tx.commit();
    });
    return r;
}

QString MensagemEstruturaVinculada()
{
    return u"Estrutura está vinculada à um PDA!\nOperação cancelada!"_s;
}

// A single row of PDAS_PDA that refers to the structure is enough to count as in use.
bool EstruturaVinculadaPda(db::Database &db, int idEstrutura)
{
    return db.scalar(u"SELECT COUNT(*) FROM PDAS_PDA WHERE ID_ESTRUTURA = ?"_s, {idEstrutura})
               .toInt() > 0;
}

// Tests the use again on each attempt, in the same transaction as the DELETE. When the structure
// is in use the block ends before deleting, and the text goes back to the caller.
std::optional<QString> ExcluiEstrutura(db::Database &db, int idEstrutura)
{
    exige(db, kItemEstruturas, app::Direito::Excluir);
    std::optional<QString> recusa;
    db::runWithRetries(db, [&] {
        recusa.reset();
        db::Transaction tx(db);
        if (EstruturaVinculadaPda(db, idEstrutura)) {
            recusa = MensagemEstruturaVinculada();
            return;
        }
        db.exec(u"DELETE FROM AFVC_ESTRUTURA_EMPRESA WHERE ID_ESTRUTURA = ?"_s, {idEstrutura});
        tx.commit();
    });
    return recusa;
}

// Wider than the list for a segment's own name, as STATUSPEDIDO counts here too. IDs 1 and 2 are
// reserved whatever name is passed; the two names must match in capitals, apart from blanks at the
// ends.
bool SegmentoReservadoDistrib(int idSegmento, const QString &nome)
{
    const QString n = nome.trimmed();
    return idSegmento == 1 || idSegmento == 2 || n == u"RASCUNHOPED"_s ||
           n == u"STATUSPEDIDO"_s;
}

// Expects the ID and name of the same segment, since the ID may decide while the name is what the
// message shows: 1 with TOTAL gives a refusal that speaks of TOTAL.
std::optional<QString> RecusaAlteracaoSegmentoDistrib(int idSegmento, const QString &nome)
{
    if (!SegmentoReservadoDistrib(idSegmento, nome))
        return std::nullopt;
    return u"Não é permitida alteração do Segmento "_s + nome.trimmed() +
           u"!\nOperação cancelada."_s;
}

std::optional<QString> RecusaExclusaoSegmentoDistrib(int idSegmento, const QString &nome)
{
    if (!SegmentoReservadoDistrib(idSegmento, nome))
        return std::nullopt;
    return u"Não é permitida exclusão do Segmento "_s + nome.trimmed() +
           u"!\nOperação cancelada."_s;
}

namespace {

// Must run inside the caller's transaction, or the row lock would not last until the save. It
// tests the segment, then the dataset, then the pair, and returns the first refusal.
std::optional<RecusaCadastro> validaSegmentoDistrib(db::Database &db,
                                                    const RegistroSegmentoDistrib &r)
{
    // The segment's row is taken so that its deletion waits for this save.
    QSqlQuery seg = db::lockRows(
        db, u"SELECT NOME FROM AFVC_SEGMENTOS WHERE ID_SEGMENTO = ?"_s, {r.ID_SEGMENTO});
    // The locking query is empty when the segment no longer exists, so a link whose segment was
    // deleted first ends here as a refusal.
    if (r.ID_SEGMENTO <= 0 || !seg.next())
        return RecusaCadastro{u"Informe o segmento para distribuição"_s, u"ID_SEGMENTO"_s};
    const QString nome = seg.value(0).toString().trimmed();
    // The name tested is the one read from the locked row; the record to be saved supplies only
    // the ID.
    if (SegmentoReservadoDistrib(r.ID_SEGMENTO, nome))
        return RecusaCadastro{u"Não é permitido adicionar datasets ao segmento "_s + nome +
                                  u"!\nOperação cancelada."_s,
                              u"ID_SEGMENTO"_s};
    if (r.ID_DATASETXML <= 0 ||
        db.scalar(u"SELECT COUNT(*) FROM AFVC_DATASETXML WHERE ID_DATASETXML = ?"_s,
                  {r.ID_DATASETXML})
                .toInt() == 0)
        return RecusaCadastro{u"Informe o dataset para distribuição"_s, u"ID_DATASETXML"_s};
    // The edited row keeps its own pair.
    QSqlQuery par = db.exec(u"SELECT ID_SEGDISTR FROM AFVC_SEGMENTOSDISTRIB"
                            " WHERE ID_SEGMENTO = ? AND ID_DATASETXML = ? AND ID_SEGDISTR <> ?"_s,
                            {r.ID_SEGMENTO, r.ID_DATASETXML, r.ID_SEGDISTR});
    if (par.next())
        return RecusaCadastro{u"Combinação de Segmento x DataSet XML já existe\n"
                              "para o cadastro ID: "_s +
                                  par.value(0).toString() + u". Operação Cancelada!"_s,
                              u"ID_SEGMENTO"_s};
    return std::nullopt;
}

} // namespace

// The checks are part of the retried block because they read rows that may have changed by the
// next attempt. The user is read once, before it, for the audit.
ResultadoCadastro GravaSegmentoDistrib(db::Database &db, const RegistroSegmentoDistrib &reg)
{
    exige(db, kItemSegmentosDistrib, direitoDaGravacao(reg.ID_SEGDISTR));
    const Usuario u = usuarioLogado();
    ResultadoCadastro r;
    db::runWithRetries(db, [&] {
        r = {};
        db::Transaction tx(db);
        r.recusa = validaSegmentoDistrib(db, reg);
        if (r.recusa)
            return;
        const QDateTime agora = db::DataHoraServidor(db);
        if (reg.ID_SEGDISTR <= 0) {
            db.exec(u"INSERT INTO AFVC_SEGMENTOSDISTRIB (ID_SEGMENTO, ID_DATASETXML, DT_CRIACAO)"
                    " VALUES (?, ?, ?)"_s,
                    {reg.ID_SEGMENTO, reg.ID_DATASETXML, agora});
            // The validation found no other row with this pair, so segment and dataset are enough
            // to find the new key.
            r.id = db.scalar(u"SELECT ID_SEGDISTR FROM AFVC_SEGMENTOSDISTRIB"
                             " WHERE ID_SEGMENTO = ? AND ID_DATASETXML = ?"_s,
                             {reg.ID_SEGMENTO, reg.ID_DATASETXML})
                       .toInt();
        } else {
            exigeAtualizado(db.write(u"UPDATE AFVC_SEGMENTOSDISTRIB SET ID_SEGMENTO = ?,"
                                     " ID_DATASETXML = ?, DT_ALTERACAO = ? WHERE ID_SEGDISTR = ?"_s,
                                     {reg.ID_SEGMENTO, reg.ID_DATASETXML, agora, reg.ID_SEGDISTR}),
                            u"AFVC_SEGMENTOSDISTRIB"_s, reg.ID_SEGDISTR);
            r.id = reg.ID_SEGDISTR;
        }
        // Stands after both branches because it needs r.id, and before the commit so that the link
        // and its audit row are stored together or not at all.
        PRC_AFVC_SEGMENTOSDISTRIB_AUDITORIA(db, {.PID_USUARIO = u.codigo,
                                                 .PID_USUARIO_NOME = u.nome,
                                                 .PID_SEGDISTR = r.id,
                                                 .PID_SEGMENTO = reg.ID_SEGMENTO,
                                                 .PID_DATASETXML = reg.ID_DATASETXML});
        tx.commit();
    });
    return r;
}

// An ID that no longer exists deletes nothing and is not reported, as the number of rows is not
// looked at.
void ExcluiSegmentoDistrib(db::Database &db, int idSegDistr)
{
    exige(db, kItemSegmentosDistrib, app::Direito::Excluir);
    db::Transaction tx(db);
    db.exec(u"DELETE FROM AFVC_SEGMENTOSDISTRIB WHERE ID_SEGDISTR = ?"_s, {idSegDistr});
    tx.commit();
}

// Opens no transaction of its own and so writes within the caller's. A user name above 30
// characters throws instead of being cut, which also stops the save that asked for the audit.
void PRC_AFVC_SEGMENTOSDISTRIB_AUDITORIA(db::Database &db,
                                         const PRC_AFVC_SEGMENTOSDISTRIB_AUDITORIA_Args &a)
{
    db.exec(u"INSERT INTO AFVC_SEGMENTOSDISTRIB_AUDITORIA (DATA_HORA, ID_USUARIO,"
            " ID_USUARIO_NOME, ID_SEGDISTR, ID_SEGMENTO, ID_DATASETXML)"
            " VALUES (?, ?, ?, ?, ?, ?)"_s,
            {db::DataHoraServidor(db), a.PID_USUARIO,
             textoQueCabe(a.PID_USUARIO_NOME, "ID_USUARIO_NOME", 30), a.PID_SEGDISTR,
             a.PID_SEGMENTO, a.PID_DATASETXML});
}

// The INNER JOINs leave out segments without datasets, so a node in the result has at least one.
QList<SegmentoComDatasets> ArvoreSegmentosDistrib(db::Database &db)
{
    QSqlQuery q = db.exec(u"SELECT S.ID_SEGMENTO, S.NOME, D.NOME FROM AFVC_SEGMENTOSDISTRIB SD"
                          " INNER JOIN AFVC_SEGMENTOS S ON S.ID_SEGMENTO = SD.ID_SEGMENTO"
                          " INNER JOIN AFVC_DATASETXML D ON D.ID_DATASETXML = SD.ID_DATASETXML"
                          " ORDER BY S.ID_SEGMENTO, D.NOME"_s);
    QList<SegmentoComDatasets> arvore;
    while (q.next()) {
        const int id = q.value(0).toInt();
        // Only the last node is compared, which works because the rows come ordered by
        // ID_SEGMENTO: 3/A, 3/B, 5/A give node 3 with A and B, then node 5 with A. Without that
        // order a segment could appear twice.
        if (arvore.isEmpty() || arvore.last().idSegmento != id)
            arvore.append({id, q.value(1).toString().trimmed(), {}});
        arvore.last().datasets.append(q.value(2).toString().trimmed());
    }
    return arvore;
}

namespace {

// One column of a dataset; tamanho stays 0 where no length is given. titulo must point to a text,
// even an empty one, because declara reads its first character.
struct Coluna {
    const char *nome;
    db::FieldType tipo;
    const char *titulo; // empty: not shown
    int tamanho = 0;
};

// The grid's columns in order, with their titles; the others the rules read stay hidden.
void declara(db::Dataset &d, const char *nome, std::initializer_list<Coluna> colunas)
{
    d.setName(QString::fromLatin1(nome));
    for (const Coluna &c : colunas) {
        db::Field &f = d.addField(QString::fromLatin1(c.nome), c.tipo, db::FieldKind::Data,
                                  c.tamanho);
        if (*c.titulo)
            f.SetDisplayLabel(QString::fromUtf8(c.titulo));
        else
            f.SetVisible(false);
    }
}

} // namespace

// Declares the fields and sets the SQL but opens nothing: the searches open the grids' datasets
// and ReabreListas the two lookup lists. The field names must equal the columns or aliases of the
// SELECTs, such as SEG_NOME and DATA_NOME.
DadosSegmentacao::DadosSegmentacao(db::Database &db)
    : adodtsAFVC_Segmentos(db), adodtsAFVC_Estrutura_Emp(db), adodtsAFVC_SegmentosDistrib(db),
      adodtslckSegmentos(db), adodtslckDataSetXML(db), db_(&db)
{
    using T = db::FieldType;
    // The 7 of TRAD_SITUACAO is the length of Inativo, the longest text its CASE yields.
    declara(adodtsAFVC_Segmentos, "adodtsAFVC_Segmentos",
            {{"ID_SEGMENTO", T::Integer, "ID"},
             {"NOME", T::String, "Nome", 60},
             {"NOME_ARQUIVO_XML", T::String, "Nome Arquivo XML", 60},
             {"DT_CRIACAO", T::DateTime, "Data Criação"},
             {"DT_ALTERACAO", T::DateTime, "Data Alteração"},
             {"TRAD_SITUACAO", T::String, "Situação", 7},
             {"SITUACAO", T::String, "", 1},
             {"ADIC_HORARIO_NOME_ARQUIVO", T::String, "", 1},
             {"HAB_ORBELO", T::String, "", 1},
             {"HAB_SARVIK", T::String, "", 1}});
    declara(adodtsAFVC_Estrutura_Emp, "adodtsAFVC_Estrutura_Emp",
            {{"ID_ESTRUTURA", T::Integer, "ID"},
             {"NOME", T::String, "Nome", 200},
             {"SEQ", T::Integer, "Sequência"},
             {"DT_CRIACAO", T::DateTime, "Data Criação"},
             {"DT_ALTERACAO", T::DateTime, "Data Alteração"}});
    declara(adodtsAFVC_SegmentosDistrib, "adodtsAFVC_SegmentosDistrib",
            {{"ID_SEGDISTR", T::Integer, "ID"},
             {"DT_CRIACAO", T::DateTime, "Data Criação"},
             {"DT_ALTERACAO", T::DateTime, "Data Alteração"},
             {"SEG_NOME", T::String, "Segmento", 60},
             {"DATA_NOME", T::String, "Dataset XML", 60},
             {"ID_SEGMENTO", T::Integer, ""},
             {"ID_DATASETXML", T::Integer, ""}});
    declara(adodtslckSegmentos, "adodtslckSegmentos",
            {{"ID_SEGMENTO", T::Integer, "ID"}, {"NOME", T::String, "Nome", 60}});
    declara(adodtslckDataSetXML, "adodtslckDataSetXML",
            {{"ID_DATASETXML", T::Integer, "ID"}, {"NOME", T::String, "Nome", 60}});
    adodtsAFVC_Segmentos.setSql(kSelectSegmentos);
    adodtsAFVC_Estrutura_Emp.setSql(kSelectEstruturas);
    adodtsAFVC_SegmentosDistrib.setSql(kSelectSegmentosDistrib);
    adodtslckSegmentos.setSql(u"SELECT ID_SEGMENTO, NOME FROM AFVC_SEGMENTOS ORDER BY NOME"_s);
    adodtslckDataSetXML.setSql(
        u"SELECT ID_DATASETXML, NOME FROM AFVC_DATASETXML ORDER BY NOME"_s);
}

void DadosSegmentacao::PesquisaSegmentos(const Pesquisa &p)
{
    QVariantList valores;
    QString sql = kSelectSegmentos;
    if (!p.todos) {
        const QString coluna = p.opcao == 1   ? u"ID_SEGMENTO"_s
                               : p.opcao == 3 ? u"NOME_ARQUIVO_XML"_s
                                              : u"NOME"_s;
        sql += condicao(coluna, p.opcao == 1, p, valores) + u" ORDER BY ID_SEGMENTO"_s;
    }
    reabre(adodtsAFVC_Segmentos, sql, valores);
}

// Options 1 and 2 are both integer columns, ID and SEQ, so both are compared as text; 3 is the
// name. The order by ID is added only to a search with a condition.
void DadosSegmentacao::PesquisaEstruturas(const Pesquisa &p)
{
    QVariantList valores;
    QString sql = kSelectEstruturas;
    if (!p.todos) {
        const QString coluna = p.opcao == 1   ? u"ID_ESTRUTURA"_s
                               : p.opcao == 2 ? u"SEQ"_s
                                              : u"NOME"_s;
        sql += condicao(coluna, p.opcao != 3, p, valores) + u" ORDER BY ID_ESTRUTURA"_s;
    }
    reabre(adodtsAFVC_Estrutura_Emp, sql, valores);
}

// The columns carry their table's alias because ID_SEGMENTO and NOME occur in more than one of the
// joined tables. Option 2 searches the segment's name and 3 the dataset's.
void DadosSegmentacao::PesquisaSegmentosDistrib(const Pesquisa &p)
{
    QVariantList valores;
    QString sql = kSelectSegmentosDistrib;
    if (!p.todos) {
        const QString coluna = p.opcao == 1   ? u"SD.ID_SEGDISTR"_s
                               : p.opcao == 2 ? u"S.NOME"_s
                                              : u"D.NOME"_s;
        sql += condicao(coluna, p.opcao == 1, p, valores);
    }
    reabre(adodtsAFVC_SegmentosDistrib, sql, valores);
}

// Runs both lookup queries again, so that a segment saved or deleted since the last reading is
// reflected in the choices. Both need it once before first use, as the constructor leaves them
// closed.
void DadosSegmentacao::ReabreListas()
{
    for (db::Dataset *d : {&adodtslckSegmentos, &adodtslckDataSetXML}) {
        d->Close();
        d->Open();
    }
}

} // namespace tarvo::salesforce
