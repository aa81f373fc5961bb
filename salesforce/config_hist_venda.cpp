/*
 * Keeps the company's single sales history rule: a name and a set of coloured period ranges. A
 * save checks the right and the rule, then writes the rule row, its audit entry and the ranges in
 * one transaction under one server time. The ranges are not updated in place but deleted and
 * inserted again with new numbers, so the stored ones are read first to tell which have changed.
 * Reading and deleting the ranges go by company instead of by rule, which holds only while a
 * company has one rule.
 */
#include "salesforce/config_hist_venda.h"

#include "framework/app/audit_log.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "invoicing/register_rows.h"
#include "salesforce/pdas_config.h"

#include <QSqlQuery>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

const QList<QPair<QString, QString>> &CoresHistVenda()
{
    static const QList<QPair<QString, QString>> cores{
        {u"Amarelo Claro"_s, u"#FFF176"_s},  {u"Amarelo Escuro"_s, u"#FFD600"_s},
        {u"Azul Claro"_s, u"#4FC3F7"_s},     {u"Azul Escuro"_s, u"#1976D2"_s},
        {u"Verde Claro"_s, u"#81C784"_s},    {u"Verde Escuro"_s, u"#2E7D32"_s},
        {u"Vermelho Claro"_s, u"#F44336"_s}, {u"Vermelho Escuro"_s, u"#B71C1C"_s},
        {u"Roxo Claro"_s, u"#B39DDB"_s},     {u"Roxo Escuro"_s, u"#673AB7"_s},
    };
    return cores;
}

QString NomeCorHistVenda(const QString &codigo)
{
    // Spaces around the code and the case of its letters are ignored: " #fff176" gives "Amarelo
    // Claro". A code outside the palette gives an empty name.
    for (const auto &[nome, cor] : CoresHistVenda()) {
        if (cor.compare(codigo.trimmed(), Qt::CaseInsensitive) == 0)
            return nome;
    }
    return {};
}

std::optional<RecusaComercial> ValidaFaixaHistVenda(const FaixaHistVenda &f)
{
    const auto erro = [](const QString &m, const char *campo) {
        return RecusaComercial{m, QString::fromLatin1(campo), u"E"_s};
    };
    // The limits are optionals and only their presence is tested, so 0 is a valid start. Whether
    // the start lies before the end is checked for the whole rule in ValidaRegraHistVenda.
    if (!f.TMP_INI)
        return erro(u"Preencha o período inicial (De)"_s, "TMP_INI");
    if (!f.TMP_FIM)
        return erro(u"Preencha o período final (Até)"_s, "TMP_FIM");
    if (f.COR.trimmed().isEmpty())
        return erro(u"Preencha a cor de visualização"_s, "COR");
    return std::nullopt;
}

std::optional<RecusaComercial> ValidaRegraHistVenda(const RegraHistVenda &r)
{
    const QList<FaixaHistVenda> &f = r.faixas;
    // This pass has to come first: the later ones dereference both limits of each range without
    // testing them. A rule without ranges passes all the checks.
    for (const FaixaHistVenda &faixa : f) {
        if (auto recusa = ValidaFaixaHistVenda(faixa))
            return recusa;
    }
    // Each range is compared with those before it, so each pair is looked at once. Colours
    // differing only in case or outer spaces count as repeated.
    for (qsizetype i = 1; i < f.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            if (f[i].COR.trimmed().compare(f[j].COR.trimmed(), Qt::CaseInsensitive) == 0)
                return RecusaComercial{u"Existem cores repetidas."_s, u"COR"_s, u"E"_s};
        }
    }
    // Refused for every range, not only a single one: the overlap check cannot see it.
    for (const FaixaHistVenda &faixa : f) {
        // Equal limits pass and make a range of a single value.
        if (*faixa.TMP_INI > *faixa.TMP_FIM)
            return RecusaComercial{
                u"Tempo inicial maior que valor final em faixa de desconto informada."_s,
                u"TMP_INI"_s};
    }
    const auto dentro = [](int x, int de, int ate) { return de <= x && x <= ate; };
    for (qsizetype i = 1; i < f.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            // Both ends belong to a range: 0 to 30 and 30 to 60 collide because 30 lies in both,
            // while 0 to 30 and 31 to 60 do not. Testing the ends in both directions also finds a
            // range that lies wholly inside another.
            const int a = *f[i].TMP_INI, b = *f[i].TMP_FIM, c = *f[j].TMP_INI, d = *f[j].TMP_FIM;
            if (dentro(a, c, d) || dentro(b, c, d) || dentro(c, a, b) || dentro(d, a, b))
                return RecusaComercial{u"Existem faixas de período concorrentes."_s, u"TMP_INI"_s,
                                       u"E"_s};
        }
    }
    return std::nullopt;
}

// The answer holds only for the moment of the query. GravaRegraHistVenda therefore also handles
// the unique violation that arises when another session inserts a rule after this check.
std::optional<RecusaComercial> PermiteNovaRegraHistVenda(db::Database &db)
{
    if (db.scalar(u"SELECT COUNT(*) FROM AFVC_CONFIG_HISTVENDA WHERE COD_EMP = ?"_s,
                  {db::currentCompany()})
            .toInt() > 0)
        return RecusaComercial{u"Já existe uma regra cadastrada"_s, QString()};
    return std::nullopt;
}

namespace {

const QString kRotina = u"UF_frmConfigHistVenda"_s;

// The key is COD_REGRA alone, without the company. Code that reads a rule by this key has to
// compare COD_EMP itself, as the save and the delete below do.
const invoicing::TabelaRegistro &tabelaRegra()
{
    static const invoicing::TabelaRegistro t{u"AFVC_CONFIG_HISTVENDA"_s,
                                             {u"COD_REGRA"_s},
                                             {u"COD_EMP"_s, u"COD_REGRA"_s, u"NOME"_s,
                                              u"DATA_CRIACAO"_s, u"USUARIO_CRIACAO"_s,
                                              u"DATA_ALTERACAO"_s, u"USUARIO_ALTERACAO"_s}};
    return t;
}

// The key is company and item, so item numbers must be unique within the company. gravaFaixas can
// start again from 1 because it first deletes all the company's ranges.
const invoicing::TabelaRegistro &tabelaFaixa()
{
    static const invoicing::TabelaRegistro t{
        u"AFVC_CONFIG_HISTVENDA_ITENS"_s,
        {u"COD_EMP"_s, u"COD_ITEM"_s},
        {u"COD_EMP"_s, u"COD_REGRA"_s, u"COD_ITEM"_s, u"TMP_INI"_s, u"TMP_FIM"_s, u"COR"_s,
         u"DATA_CRIACAO"_s, u"USUARIO_CRIACAO"_s, u"DATA_ALTERACAO"_s, u"USUARIO_ALTERACAO"_s}};
    return t;
}

struct Usuario {
    int empresa = 0;
    int codigo = 0;
    QString nome;
};

Usuario usuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return {db::currentCompany(), u.userCode, u.name};
}

// An empty text becomes a null variant, so a range never altered has NULL as its altering user.
QVariant texto(const QString &t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

QVariant momento(const QDateTime &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// Both limits must be set, as they are dereferenced here; for the ranges being saved,
// ValidaRegraHistVenda has made sure of it. The same map serves as the row to insert and as the
// image for the audit log.
QVariantMap linhaFaixa(int empresa, int regra, int item, const FaixaHistVenda &f)
{
    return {{u"COD_EMP"_s, empresa},
            {u"COD_REGRA"_s, regra},
            {u"COD_ITEM"_s, item},
            {u"TMP_INI"_s, *f.TMP_INI},
            {u"TMP_FIM"_s, *f.TMP_FIM},
            {u"COR"_s, textoDaColuna(f.COR, "COR", 15)},
            {u"DATA_CRIACAO"_s, momento(f.DATA_CRIACAO)},
            {u"USUARIO_CRIACAO"_s, texto(f.USUARIO_CRIACAO)},
            {u"DATA_ALTERACAO"_s, momento(f.DATA_ALTERACAO)},
            {u"USUARIO_ALTERACAO"_s, texto(f.USUARIO_ALTERACAO)}};
}

// The stored range the list's range was read from (the ranges are renumbered at each save).
const FaixaHistVenda *gravadaDe(const QList<FaixaHistVenda> &gravadas, const FaixaHistVenda &f)
{
    for (const FaixaHistVenda &g : gravadas) {
        // A range with COD_ITEM 0 was not read from the table, so it matches nothing and its audit
        // entry has no earlier image.
        if (f.COD_ITEM > 0 && g.COD_ITEM == f.COD_ITEM)
            return &g;
    }
    return nullptr;
}

void gravaFaixas(db::Database &db, const Usuario &u, int codRegra, const RegraHistVenda &r,
                 const QDateTime &agora)
{
    // Must be read before the DELETE, as the comparison below needs the old values and they exist
    // nowhere else afterwards.
    const QList<FaixaHistVenda> gravadas = LeRegraHistVenda(db, codRegra).faixas;
    db.exec(u"DELETE FROM AFVC_CONFIG_HISTVENDA_ITENS WHERE COD_EMP = ?"_s, {u.empresa});
    int item = 0;
    // Each range is copied because the stamps and the number are set on it while the caller's rule
    // stays unchanged; a retry then starts again from the same values.
    for (FaixaHistVenda f : r.faixas) {
        ++item;
        // Looked up by the old number, before COD_ITEM is reassigned below. If item 2 of three is
        // removed, the former item 3 is still compared with the stored 3 and only then becomes 2.
        const FaixaHistVenda *antes = gravadaDe(gravadas, f);
        // A range without a creation date is new. One that was read from the table brings its
        // creation stamp along and is inserted again with it.
        const bool criada = !f.DATA_CRIACAO.isValid();
        const bool mudou = antes && (antes->TMP_INI != f.TMP_INI || antes->TMP_FIM != f.TMP_FIM ||
                                     antes->COR != f.COR);
        if (mudou) {
            f.DATA_ALTERACAO = agora;
            f.USUARIO_ALTERACAO = u.nome;
        }
        if (criada) {
            f.DATA_CRIACAO = agora;
            f.USUARIO_CRIACAO = u.nome;
        }
        f.COD_ITEM = item;
        const QVariantMap linha = linhaFaixa(u.empresa, codRegra, item, f);
        invoicing::insereRegistro(db, tabelaFaixa(), linha);
        // Every range is inserted again, but only new or changed ones are logged. A range that
        // merely got another number leaves no entry.
        if (mudou || criada)
            app::GravaLogTabela(
                db, kRotina, u"AFVC_CONFIG_HISTVENDA_ITEM"_s, u.nome, u"SALVAR"_s, agora,
                antes ? invoicing::imagemRegistro(tabelaFaixa(), linha,
                                                  linhaFaixa(u.empresa, codRegra, item, *antes))
                      : QString(),
                invoicing::imagemRegistro(tabelaFaixa(), linha));
    }
}

int gravaNaTransacao(db::Database &db, const RegraHistVenda &r)
{
    const Usuario u = usuario();
    db::Transaction tx(db);
    // Taken once from the server, so the rule, its ranges and their audit entries of one save
    // carry the same time whatever the workstation's clock says.
    const QDateTime agora = db::DataHoraServidor(db);
    QVariantMap linha{{u"COD_EMP"_s, u.empresa}, {u"NOME"_s, textoDaColuna(r.NOME, "NOME", 60)}};
    QVariantMap antes;
    int codigo = r.COD_REGRA;
    if (codigo == 0) {
        codigo = app::ProximoCodigo(db, u"COD_REGRA"_s, u"AFVC_CONFIG_HISTVENDA"_s);
        linha.insert(u"COD_REGRA"_s, codigo);
        linha.insert(u"DATA_CRIACAO"_s, agora);
        linha.insert(u"USUARIO_CRIACAO"_s, textoDaColuna(u.nome, "USUARIO_CRIACAO", 30));
        invoicing::insereRegistro(db, tabelaRegra(), linha);
    } else {
        antes = invoicing::leRegistro(db, tabelaRegra(), {{u"COD_REGRA"_s, codigo}});
        // The row was found by COD_REGRA alone, so a rule of another company is treated like a
        // missing one and the save stops before writing.
        if (antes.isEmpty() || antes.value(u"COD_EMP"_s).toInt() != u.empresa)
            throw Error(
                u"Erro ao salvar alterações! Msg.Original: regra %1 não encontrada."_s.arg(codigo));
        // The creation stamp comes from the stored row and not from the caller, so an edit carries
        // it over into the update and the audit image.
        for (const QString &c : {u"DATA_CRIACAO"_s, u"USUARIO_CRIACAO"_s})
            linha.insert(c, antes.value(c));
        linha.insert(u"COD_REGRA"_s, codigo);
        linha.insert(u"DATA_ALTERACAO"_s, agora);
        linha.insert(u"USUARIO_ALTERACAO"_s, textoDaColuna(u.nome, "USUARIO_ALTERACAO", 30));
        invoicing::atualizaRegistro(db, tabelaRegra(), linha);
    }
    // `antes` stays empty for a new rule, which gives the audit entry an empty earlier image.
    app::GravaLogTabela(db, kRotina, u"AFVC_CONFIG_HISTVENDA"_s, u.nome, u"SALVAR"_s, agora,
                        antes.isEmpty() ? QString()
                                        : invoicing::imagemRegistro(tabelaRegra(), linha, antes),
                        invoicing::imagemRegistro(tabelaRegra(), linha));
    // Runs after the rule row is written because a new rule gets its code only above, and before
    // the commit so that the rule and its ranges are saved together or not at all.
    gravaFaixas(db, u, codigo, r, agora);
    tx.commit();
    return codigo;
}

void exigeDireitoRegra(db::Database &db, app::Direito direito)
{
    const Usuario u = usuario();
    app::exigeDireitoRotina(db, u.empresa, u.codigo, SistemaAdmAfv(),
                            u"Config. Histórico de Venda"_s, direito);
}

} // namespace

ResultadoGravaRegra GravaRegraHistVenda(db::Database &db, const RegraHistVenda &r)
{
    exigeDireitoRegra(db, r.COD_REGRA == 0 ? app::Direito::Incluir : app::Direito::Alterar);
    if (auto recusa = ValidaRegraHistVenda(r))
        return {std::move(recusa)};
    // Answers the usual case before a transaction is opened. An edit skips it, since its own rule
    // would count as the existing one.
    if (r.COD_REGRA == 0) {
        if (auto recusa = PermiteNovaRegraHistVenda(db))
            return {std::move(recusa)};
    }
    ResultadoGravaRegra resultado;
    try {
        // Each attempt overwrites the code, so the caller gets the one from the attempt that was
        // committed.
        db::runWithRetries(db, [&] { resultado.COD_REGRA = gravaNaTransacao(db, r); });
    } catch (const std::exception &e) {
        // Another workstation created the company's rule meanwhile.
        if (r.COD_REGRA == 0 && db::isUniqueViolation(e))
            return {RecusaComercial{u"Já existe uma regra cadastrada"_s, QString()}};
        // Rethrows the original exception with its type intact; a unique violation during an edit
        // also goes this way.
        throw;
    }
    return resultado;
}

// Returns false, with nothing deleted or logged, when the rule does not exist or belongs to
// another company.
bool ExcluiRegraHistVenda(db::Database &db, int codRegra)
{
    exigeDireitoRegra(db, app::Direito::Excluir);
    const Usuario u = usuario();
    bool excluida = false;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Read before the deletes because the audit entry needs the row's last values, and because
        // its COD_EMP decides whether this company may delete it.
        const QVariantMap antes =
            invoicing::leRegistro(db, tabelaRegra(), {{u"COD_REGRA"_s, codRegra}});
        // Set again in every attempt, so a retry that finds the rule already gone returns false.
        excluida = !antes.isEmpty() && antes.value(u"COD_EMP"_s).toInt() == u.empresa;
        if (!excluida)
            return;
        // The ranges go before the rule they belong to, and all of the company's are deleted,
        // which matches the way they are read.
        db.exec(u"DELETE FROM AFVC_CONFIG_HISTVENDA_ITENS WHERE COD_EMP = ?"_s, {u.empresa});
        db.exec(u"DELETE FROM AFVC_CONFIG_HISTVENDA WHERE COD_REGRA = ?"_s, {codRegra});
        app::GravaLogTabela(db, kRotina, u"AFVC_CONFIG_HISTVENDA"_s, u.nome, u"EXCLUIR"_s,
                            db::DataHoraServidor(db), QString(),
                            invoicing::imagemRegistro(tabelaRegra(), antes));
        tx.commit();
    });
    return excluida;
}

RegraHistVenda LeRegraHistVenda(db::Database &db, int codRegra)
{
    RegraHistVenda r;
    const int empresa = db::currentCompany();
    QSqlQuery q = db.exec(u"SELECT NOME FROM AFVC_CONFIG_HISTVENDA WHERE COD_REGRA = ? AND"
                          " COD_EMP = ?"_s,
                          {codRegra, empresa});
    // A rule not found under the current company comes back as `r` was constructed, and its ranges
    // are not read.
    if (!q.next())
        return r;
    r.COD_REGRA = codRegra;
    r.NOME = q.value(0).toString().trimmed();
    // The ranges are read by the rule's company: one rule per company.
    QSqlQuery f =
        db.exec(u"SELECT TMP_INI, TMP_FIM, COR, DATA_CRIACAO, USUARIO_CRIACAO,"
                " DATA_ALTERACAO, USUARIO_ALTERACAO, COD_ITEM FROM AFVC_CONFIG_HISTVENDA_ITENS"
                " WHERE COD_EMP = ? ORDER BY COD_ITEM"_s,
                {empresa});
    while (f.next()) {
        FaixaHistVenda faixa;
        // A NULL limit stays unset instead of becoming 0, so ValidaFaixaHistVenda asks for it at
        // the next save.
        if (!f.value(0).isNull())
            faixa.TMP_INI = f.value(0).toInt();
        if (!f.value(1).isNull())
            faixa.TMP_FIM = f.value(1).toInt();
        faixa.COR = f.value(2).toString().trimmed();
        faixa.DATA_CRIACAO = f.value(3).toDateTime();
        faixa.USUARIO_CRIACAO = f.value(4).toString().trimmed();
        faixa.DATA_ALTERACAO = f.value(5).toDateTime();
        faixa.USUARIO_ALTERACAO = f.value(6).toString().trimmed();
        // The stored number travels with the range so that gravadaDe can find its earlier version
        // at the next save.
        faixa.COD_ITEM = f.value(7).toInt();
        r.faixas.append(faixa);
    }
    return r;
}

// Declares the fields by the names of the columns that PesquisaRegrasHistVenda selects; a column
// added there needs its field here to get a title.
void DeclaraListaRegrasHistVenda(db::Dataset &lista)
{
    using T = db::FieldType;
    lista.setName(u"adodtsConfHistVenda"_s);
    lista.addField(u"COD_REGRA"_s, T::Integer).SetDisplayLabel(u"Código"_s);
    lista.addField(u"NOME"_s, T::String, db::FieldKind::Data, 60).SetDisplayLabel(u"Descrição"_s);
    const auto data = [&lista](const char *nome, const QString &titulo) {
        db::Field &f = lista.addField(QString::fromLatin1(nome), T::DateTime);
        f.SetDisplayLabel(titulo);
        // In this format mm is the month and nn the minutes.
        f.SetDisplayFormat(u"dd/mm/yyyy hh:nn"_s);
    };
    data("DATA_CRIACAO", u"Data Criação"_s);
    lista.addField(u"USUARIO_CRIACAO"_s, T::String, db::FieldKind::Data, 30)
        .SetDisplayLabel(u"Usuário Criação"_s);
    data("DATA_ALTERACAO", u"Data Alteração"_s);
    lista.addField(u"USUARIO_ALTERACAO"_s, T::String, db::FieldKind::Data, 30)
        .SetDisplayLabel(u"Usuário Alteração"_s);
}

void PesquisaRegrasHistVenda(db::Dataset &lista)
{
    // Closing first makes the list read again after a save or a delete, even when it was already
    // open.
    lista.Close();
    lista.setSql(u"SELECT COD_REGRA, NOME, DATA_CRIACAO, USUARIO_CRIACAO, DATA_ALTERACAO,"
                 " USUARIO_ALTERACAO FROM AFVC_CONFIG_HISTVENDA WHERE COD_EMP = ?"
                 " ORDER BY COD_REGRA"_s);
    lista.setParams({db::currentCompany()});
    lista.Open();
}

} // namespace tarvo::salesforce
