/*
 * Reads, checks and saves the system parameters of a company, which travel in one
 * ParametrosSistema whose maps are keyed by "TABLE.COLUMN". The parameter catalogue decides which
 * columns are read and written, so both directions use the same list. Checks run in a fixed order
 * and stop at the first refusal, which carries the page and field it concerns. Saving checks the
 * right and the values, then writes tables, passwords, ICMS shares, integrator rows and counters
 * in one transaction. Passwords and counters go through the modules that own them and are not
 * written with the other columns.
 */
#include "admin/parametros_sistema.h"

#include "commercial/lotes_pedido.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "invoicing/numeracao_pedido_venda.h"
#include "invoicing/senha_item_saldo_negativo.h"
#include "receivables/contadores_receber.h"
#include "sales/senhas_liberacao.h"
#include "treasury/cheques.h"

#include <QSqlQuery>

namespace tarvo::admin {

using namespace Qt::StringLiterals;

namespace {

// The key format of the value and password maps, as in "CE_PARAMETRO.EMPENHO_ABERTO". Reader,
// checks and writer must build it the same way, or a stored value reads as missing.
QString chaveDe(const QString &tabela, const QString &coluna)
{
    return tabela + u'.' + coluna;
}

bool temEmpresa(const db::TableDef &t)
{
    return t.column(u"COD_EMP"_s) != nullptr;
}

// A table with one row per company. The payables parameters carry COD_EMP but are one row for
// the whole database, the first by company, which is the row the payables read.
bool porEmpresa(const db::TableDef &t)
{
    return temEmpresa(t) && t.name.compare(u"CP_PARAMETROS"_s, Qt::CaseInsensitive) != 0;
}

// The catalogued columns of a table, once each, passwords left out.
QStringList colunasDe(const QString &tabela)
{
    // Leaving passwords out keeps them out of the loaded values and out of gravaTabela's update,
    // which would otherwise overwrite them. A repeated column would appear twice in the SET list.
    QStringList colunas;
    for (const ParametroSistema &p : CatalogoParametros())
        if (p.tabela == tabela && p.tipo != TipoParametro::Senha && !colunas.contains(p.coluna))
            colunas << p.coluna;
    return colunas;
}

const QList<std::pair<QString, sales::SenhaLiberacao>> &senhasVenda()
{
    using S = sales::SenhaLiberacao;
    // Pairs each VD_PARAMETRO password column with the release it stands for. leSenhas and
    // gravaSenhas both walk this list, so a sales password missing here is neither reported as
    // stored nor saved.
    static const QList<std::pair<QString, S>> senhas{
        {u"SEN_DESB_PED_ESTQ_ZER"_s, S::EstoqueZerado},
        {u"SEN_DESB_PED_CRED"_s, S::RegraCredito},
        {u"SEN_DESB_CLI_INATIVO"_s, S::ClienteInativo},
        {u"SEN_DESB_PED_VLR_TOT"_s, S::ValorMinimo},
        {u"SENHA_VDA_SLDVERBA"_s, S::SaldoVerba},
        {u"SEN_DESB_DT_ENTREGA"_s, S::DataEntrega},
        {u"SENHA_QTD_CONF_DIF_SOLIC_SEPAUT"_s, S::QtdConferidaSeparacao},
        {u"SENHA_BOTAO_LIMPAR_SEPAUT"_s, S::LimparSeparacao},
        {u"SENHA_BLOQ_MARGEM_LUCRO_MIN_PED"_s, S::MargemLucroMinima}};
    return senhas;
}

// Must equal what chaveDe gives for this table and column, because temSenha looks it up that way.
// It stays apart from senhasVenda because this password is kept per company and set by the
// invoicing module.
const QString kSenhaNf = u"NF_PARAMETROS.SENHA_FAT_ITE_SLD_NEG"_s;

void leTabela(db::Database &db, int empresa, const QString &tabela, ParametrosSistema &p)
{
    const db::TableDef *t = db::findTable(tabela);
    const QStringList colunas = colunasDe(tabela);
    // A table the schema does not know, or one with no plain columns in the catalogue, is skipped
    // and adds no keys.
    if (!t || colunas.isEmpty())
        return;
    QString sql = u"SELECT %1 FROM %2"_s.arg(colunas.join(u", "_s), t->name);
    QVariantList params;
    // Three kinds of table meet here: one row per company is filtered by COD_EMP, CP_PARAMETROS
    // takes the row with the lowest COD_EMP, and a table without that column is read with no
    // filter.
    if (porEmpresa(*t)) {
        sql += u" WHERE COD_EMP = ?"_s;
        params << empresa;
    } else if (temEmpresa(*t)) {
        sql += u" ORDER BY COD_EMP LIMIT 1"_s;
    }
    QSqlQuery q = db.exec(sql, params);
    const bool tem = q.next();
    // The index follows the column order of the SELECT. When there is no row, each column still
    // gets its key with a null value, so the parameters read as empty.
    for (int i = 0; i < colunas.size(); ++i)
        p.valores.insert(chaveDe(tabela, colunas[i]), tem ? q.value(i) : QVariant());
}

void leSenhas(db::Database &db, int empresa, ParametrosSistema &p)
{
    // Only the fact that a password exists is recorded, under its key; the stored text itself
    // never enters the object.
    for (const auto &[coluna, senha] : senhasVenda())
        if (!sales::SenhaLiberacaoGuardada(db, senha).isEmpty())
            p.senhasGuardadas.insert(chaveDe(u"VD_PARAMETRO"_s, coluna));
    const QString nf =
        db.scalar(u"SELECT SENHA_FAT_ITE_SLD_NEG FROM NF_PARAMETROS WHERE COD_EMP = ?"_s, {empresa})
            .toString()
            .trimmed();
    if (!nf.isEmpty())
        p.senhasGuardadas.insert(kSenhaNf);
}

qint64 valorContador(db::Database &db, int empresa, ContadorSistema c)
{
    using R = receivables::ContadorReceber;
    switch (c) {
    case ContadorSistema::PedidoVenda:
        return invoicing::NumeroPedidoVendaAtual(db, empresa);
    case ContadorSistema::LoteRomaneio:
        return receivables::ValorContadorReceber(db, empresa, R::LoteLg);
    case ContadorSistema::LoteContasReceber:
        return receivables::ValorContadorReceber(db, empresa, R::LoteCr);
    case ContadorSistema::ChequeTesouraria:
        return treasury::ValorContadorCheque(db, empresa);
    case ContadorSistema::LoteCobranca:
        return receivables::ValorContadorReceber(db, empresa, R::LoteCob);
    case ContadorSistema::LoteCadastroPedido:
        // This counter is read without a company, unlike the others, and elevaContador raises it
        // the same way.
        return commercial::UltimoCodigoLote(db);
    }
    return 0;
}

// Raises the counter, locked; returns the value it held.
qint64 elevaContador(db::Database &db, int empresa, ContadorSistema c, int valor)
{
    using R = receivables::ContadorReceber;
    // The cases must point at the same counters as valorContador. If one were read in one place
    // and raised in another, the comparison with the loaded value in gravaContadores would mean
    // nothing.
    switch (c) {
    case ContadorSistema::PedidoVenda:
        return invoicing::ElevaNumeroPedidoVenda(db, empresa, valor);
    case ContadorSistema::LoteRomaneio:
        return receivables::ElevaContadorReceber(db, empresa, R::LoteLg, valor);
    case ContadorSistema::LoteContasReceber:
        return receivables::ElevaContadorReceber(db, empresa, R::LoteCr, valor);
    case ContadorSistema::ChequeTesouraria:
        return treasury::ElevaContadorCheque(db, empresa, valor);
    case ContadorSistema::LoteCobranca:
        return receivables::ElevaContadorReceber(db, empresa, R::LoteCob, valor);
    case ContadorSistema::LoteCadastroPedido:
        return commercial::ElevaCodigoLote(db, valor);
    }
    return 0;
}

RecusaParametros recusa(const QString &mensagem, const QString &pagina, const QString &tabela,
                        const QString &coluna)
{
    return {mensagem, pagina, chaveDe(tabela, coluna)};
}

// The blocks that need their release password, in the save's order.
struct BloqueioComSenha {
    QString tabela;
    QString coluna; // the block: 'S' asks for the password
    QString senha;  // the password's column
    QString pagina;
    QString mensagem;
};

const QList<BloqueioComSenha> &bloqueiosAntesDoValorMinimo()
{
    // These two are kept apart from the later blocks because the minimum value check, which needs
    // an amount as well as a password, comes between them. The order decides which message the
    // user sees first.
    static const QList<BloqueioComSenha> lista{
        {u"VD_PARAMETRO"_s, u"BLOQ_PED_ESTQ_ZER"_s, u"SEN_DESB_PED_ESTQ_ZER"_s,
         u"Vendas|Bloqueios"_s,
         u"Informe a Senha para desbloquear o produto quando for negativo ou zerado"_s},
        {u"VD_PARAMETRO"_s, u"HAB_DESB_PED_CRED"_s, u"SEN_DESB_PED_CRED"_s, u"Vendas|Bloqueios"_s,
         u"Informe a Senha para desbloqueio do pedido de venda bloqueado pela regra de Crédito"_s}};
    return lista;
}

std::optional<RecusaParametros> recusaSenha(const ParametrosSistema &p, const BloqueioComSenha &b)
{
    // Only an exact "S" asks for the password. A stored password marked for removal, with no new
    // one typed, counts as missing, so a block cannot stay on while its password is taken away.
    if (p.texto(b.tabela, b.coluna) == u"S"_s && !p.temSenha(b.tabela, b.senha))
        return recusa(b.mensagem, b.pagina, b.tabela, b.senha);
    return std::nullopt;
}

std::optional<RecusaParametros> recusaVendas(const ParametrosSistema &p)
{
    for (const BloqueioComSenha &b : bloqueiosAntesDoValorMinimo())
        if (auto r = recusaSenha(p, b))
            return r;
    const QString vd = u"VD_PARAMETRO"_s;
    // The amount is asked for before the password, so with both missing the user is sent to the
    // amount first.
    if (p.texto(vd, u"BLOQ_PED_VLR_MIN"_s) == u"S"_s) {
        if (p.texto(vd, u"VLR_MIN_FAT_PED"_s).isEmpty())
            return recusa(u"Informe o Valor mínimo do faturamento"_s, u"Vendas|Bloqueios"_s, vd,
                          u"VLR_MIN_FAT_PED"_s);
        if (!p.temSenha(vd, u"SEN_DESB_PED_VLR_TOT"_s))
            return recusa(u"Informe a senha para desbloquear o pedido de venda quando o valor"
                          " mínimo não atingido"_s,
                          u"Vendas|Bloqueios"_s, vd, u"SEN_DESB_PED_VLR_TOT"_s);
    }
    const QList<BloqueioComSenha> seguintes{
        {vd, u"BLOQ_VDA_SLDVERBA"_s, u"SENHA_VDA_SLDVERBA"_s, u"Vendas|Bloqueios"_s,
         u"Informe a senha para desbloquear o saldo da verba comercial"_s},
        {u"NF_PARAMETROS"_s, u"HABFATITESLDNEG"_s, u"SENHA_FAT_ITE_SLD_NEG"_s, u"Fiscal|Parte 1"_s,
         u"Informe a senha para desbloquear o faturamento do item quando saldo for negativo ou"
         " zerado"_s},
        {vd, u"BLOQ_DT_ENTREGA"_s, u"SEN_DESB_DT_ENTREGA"_s, u"Vendas|Bloqueios"_s,
         u"Informe a senha para desbloquear o pedido de venda com data de entrega menor que a"
         " data de emissão"_s}};
    for (const BloqueioComSenha &b : seguintes)
        if (auto r = recusaSenha(p, b))
            return r;
    // This block has no "S" switch: the percentage itself turns it on. "5" asks for the password;
    // "0" or an empty field does not.
    const std::optional<double> margem = ValorDigitado(p.texto(vd, u"PERC_LUCRO_MIN_PED"_s));
    if (margem && *margem > 0 && !p.temSenha(vd, u"SENHA_BLOQ_MARGEM_LUCRO_MIN_PED"_s))
        return recusa(u"Informe a senha para desbloquear o faturamento do pedido, quando margem de"
                      " lucro menor que a permitida."_s,
                      u"Vendas|Bloqueios"_s, vd, u"PERC_LUCRO_MIN_PED"_s);
    return std::nullopt;
}

std::optional<RecusaParametros> recusaFiscalEstoque(const ParametrosSistema &p)
{
    const QString nf = u"NF_PARAMETROS"_s;
    // Anything but "M" is refused here, an empty origin included, but only while the first
    // parameter is "S".
    if (p.texto(nf, u"IND_DIRETA_NF_FECLOTE"_s) == u"S"_s &&
        p.texto(nf, u"ORIGEM_CFOP_NF"_s) != u"M"_s)
        return recusa(u"Para habilitação do Parâmetros 258 - Fiscal, é obrigatório estar indicado"
                      " como CFOP da Geração Automática por Tipo de Movimento."_s,
                      u"Fiscal|Parte 1"_s, nf, u"ORIGEM_CFOP_NF"_s);
    const QString ce = u"CE_PARAMETRO"_s;
    // An empty text and "N" both mean not marked; other texts count as marked. One marked column
    // of the three is enough to pass.
    const auto marcado = [&](const QString &coluna) {
        const QString v = p.texto(ce, coluna);
        return !v.isEmpty() && v != u"N"_s;
    };
    if (!marcado(u"EMPENHO_EMPROCESSO"_s) && !marcado(u"EMPENHO_ABERTO"_s) &&
        !marcado(u"EMPENHO_PARASEPARACAO"_s))
        return recusa(u"É necessário escolher pelo menos uma situação para empenho de estoque!"_s,
                      u"Estoque|Parte 1"_s, ce, u"EMPENHO_EMPROCESSO"_s);
    const QString vd = u"VD_PARAMETRO"_s;
    const QList<BloqueioComSenha> separacao{
        {vd, u"BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT"_s, u"SENHA_QTD_CONF_DIF_SOLIC_SEPAUT"_s,
         u"Vendas|Separação Automatizada|Parte 2"_s,
         u"Informe a senha para desbloqueio de finalização de pedido de venda quando quantidade"
         " conferida for diferente da soliticada!"_s},
        {vd, u"BLOQ_BOTAO_LIMPAR_SEPAUT"_s, u"SENHA_BOTAO_LIMPAR_SEPAUT"_s,
         u"Vendas|Separação Automatizada|Parte 2"_s,
         u"Informe a senha para desbloqueio de botão \"Limpar\" da Separação Automatizada!"_s}};
    for (const BloqueioComSenha &b : separacao)
        if (auto r = recusaSenha(p, b))
            return r;
    return std::nullopt;
}

std::optional<RecusaParametros> recusaPartilha(const ParametrosSistema &p)
{
    for (const PartilhaIcms &l : p.partilha)
        if (l.ano.trimmed().isEmpty())
            return RecusaParametros{u"Informe o ano do percentual de partilha de ICMS!"_s,
                                    u"Tributos"_s, u"TRIBUTOS"_s};
    for (const PartilhaIcms &l : p.partilha)
        if (l.percentual.isNull() || l.percentual.toDouble() <= 0)
            return RecusaParametros{u"Percentual de partilha de ICMS deve ser maior que zero!"_s,
                                    u"Tributos"_s, u"TRIBUTOS"_s};
    return std::nullopt;
}

std::optional<RecusaParametros> recusaBoletos(db::Database &db, int empresa,
                                              const ParametrosSistema &p)
{
    const QString cr = u"CR_PARAMETROS"_s;
    // The count is made only when the parameter is "S" and the schema has the table, so a database
    // without it passes this check.
    if (p.texto(cr, u"HAB_AGRUPAMENTO_BOL_ROMCARGA"_s) == u"S"_s && db::findTable(u"CB_CARCOB"_s)) {
        int carteiras = 0;
        // A failed count becomes a refusal that carries the database's message. Otherwise the
        // error would leave this function as an exception instead of as an answer tied to a field.
        try {
            carteiras = db.scalar(u"SELECT COUNT(*) FROM CB_CARCOB WHERE COD_EMP = ? AND"
                                  " NUM_TIT_BOLETO = 'S'"_s,
                                  {empresa})
                            .toInt();
        } catch (const Error &e) {
            return RecusaParametros{u"ERRO ao realizar validação de agrupamento de boletos vs"
                                    " carteiras de cobrança!\nMsg.Original: "_s +
                                        e.message(),
                                    u"Logística|Gerais"_s, chaveDe(cr, u"HAB_AGRUPAMENTO_BOL_ROMCARGA"_s),
                                    u"E"_s};
        }
        if (carteiras > 0)
            return recusa(u"ATENÇÃO! Não é possível utilizar o parâmetro 266 como \"Sim\", pois há"
                          " uma ou mais carteiras de cobrança com o parâmetro \"Número do título"
                          " igual ao número do boleto\" habilitado.\nPara mais informações,"
                          " contate o suporte técnico."_s,
                          u"Logística|Gerais"_s, cr, u"HAB_AGRUPAMENTO_BOL_ROMCARGA"_s);
    }
    const QString nf = u"NF_PARAMETROS"_s;
    // Only this pair of values is refused: the kit on "S" with the discount on "1". Either of them
    // alone passes.
    if (p.texto(nf, u"HAB_PRODUTO_KIT"_s) == u"S"_s && p.texto(nf, u"APLI_DESC_NF"_s) == u"1"_s)
        return recusa(u"ATENÇÃO! Não é possível utilizar o parâmetro 252.Produto Kit na Geração"
                      " Automática de NF como \"Sim\" junto com o parâmetro 266. Aplica desconto"
                      " quando Geração Automática e Digitação de NF como \"Dilui Vlr. Unit.\".\n"
                      "Quando parâmetro 252 = \"Sim\", obrigatório parâmetro 266 = \"Destaca no"
                      " campo desconto\".\nPara mais informações, contate o suporte técnico."_s,
                      u"Fiscal|Parte 1"_s, nf, u"APLI_DESC_NF"_s);
    return std::nullopt;
}

// A typed value in its column's type; nullopt with the refusal when it does not fit.
QVariant valorDaColuna(const db::ColumnDef &c, const QVariant &valor, const ParametroSistema &p,
                       std::optional<RecusaParametros> &erro)
{
    // Null, empty and blank values are accepted and become null, which is how a parameter is
    // cleared. The rules below see the trimmed text.
    const QString texto = valor.toString().trimmed();
    if (valor.isNull() || texto.isEmpty())
        return QVariant();
    // Sets erro and returns a null value. Callers must look at erro, because a null result alone
    // also means an empty parameter.
    const auto recusaCampo = [&](const QString &motivo) {
        erro = RecusaParametros{u"Parâmetro \"%1\": %2"_s.arg(p.rotulo(), motivo), p.pagina,
                                p.chave()};
        return QVariant();
    };
    if (c.kind == db::ColumnKind::Integer) {
        bool ok = false;
        // The whole text must be an integer: "12" passes, "12,5" is refused and not cut to 12.
        const qlonglong n = texto.toLongLong(&ok);
        return ok ? QVariant(n) : recusaCampo(u"informe um número inteiro."_s);
    }
    if (c.kind == db::ColumnKind::Numeric || c.kind == db::ColumnKind::Float) {
        const std::optional<double> v = ValorDigitado(texto);
        if (!v)
            return recusaCampo(u"informe um número."_s);
        // Rounded to the column's decimals when the schema gives a scale; a negative scale leaves
        // the number as typed.
        return c.scale >= 0 ? ArredondaValor(*v, c.scale) : *v;
    }
    if (c.length > 0 && texto.size() > c.length)
        return recusaCampo(u"o texto passa de %1 caracteres."_s.arg(c.length));
    return texto;
}

std::optional<RecusaParametros> recusaTipos(const ParametrosSistema &p)
{
    std::optional<RecusaParametros> erro;
    for (const ParametroSistema &par : CatalogoParametros()) {
        const db::TableDef *t = db::findTable(par.tabela);
        const db::ColumnDef *c = t ? t->column(par.coluna) : nullptr;
        // Passwords are not in the value map, so they are checked here by length alone: 30
        // characters pass, 31 are refused. An untouched password has no entry and counts as length
        // 0.
        if (par.tipo == TipoParametro::Senha) {
            if (p.senhasNovas.value(par.chave()).size() > 30)
                return RecusaParametros{
                    u"Parâmetro \"%1\": a senha passa de 30 caracteres."_s.arg(par.rotulo()),
                    par.pagina, par.chave()};
            continue;
        }
        // Called only for its refusal; the converted value is dropped and valorGravado converts
        // again when saving. A column unknown to the schema is not checked, and gravaTabela does
        // not write it either.
        if (c)
            valorDaColuna(*c, p.valor(par.tabela, par.coluna), par, erro);
        if (erro)
            return erro;
    }
    for (auto it = p.contadoresDigitados.begin(); it != p.contadoresDigitados.end(); ++it) {
        const QString t = it.value().trimmed();
        bool ok = false;
        // The comma runs toInt first, so that ok is set before it is tested. An empty counter
        // passes as untouched; "abc", "-1" and 2147483648, which does not fit an int, are refused.
        // gravaContadores relies on this when it converts the text.
        if (!t.isEmpty() && (t.toInt(&ok), !ok || t.toInt() < 0))
            return RecusaParametros{u"Informe um número válido no contador."_s, u"Sequenciais"_s,
                                    u"SEQUENCIAIS"_s};
    }
    return std::nullopt;
}

// Empty "102" and "130" are stored as 0.
QVariant valorGravado(const ParametrosSistema &p, const ParametroSistema &par,
                      const db::ColumnDef &c)
{
    std::optional<RecusaParametros> erro;
    QVariant v = valorDaColuna(c, p.valor(par.tabela, par.coluna), par, erro);
    // recusaTipos has already tried the same conversion, so this is a second barrier. The
    // exception leaves before the commit, so a value that does not fit is not stored halfway.
    if (erro)
        throw ParametrosRecusados(*erro);
    if (v.isNull() && par.tabela == u"VD_PARAMETRO"_s &&
        (par.coluna == u"QTD_ITEM_NPAGINA"_s || par.coluna == u"PERC_LUCRO_MIN_PED"_s))
        return 0;
    // The null carries a type for the driver to bind: text for text columns, double for the rest,
    // integers included.
    if (v.isNull())
        return QVariant(QMetaType(c.kind == db::ColumnKind::Text ? QMetaType::QString
                                                                  : QMetaType::Double));
    return v;
}

void gravaTabela(db::Database &db, int empresa, const QString &tabela, const ParametrosSistema &p)
{
    const db::TableDef *t = db::findTable(tabela);
    if (!t)
        return;
    QStringList colunas, sets;
    QVariantList valores;
    for (const QString &coluna : colunasDe(tabela)) {
        const db::ColumnDef *c = t->column(coluna);
        if (!c)
            continue;
        // The three lists grow together, one entry per column, because the placeholders are
        // matched by position. A column the schema lacks is skipped in all of them.
        colunas << c->name;
        sets << c->name + u" = ?"_s;
        // The catalogue entry can be dereferenced because colunasDe took the column from that same
        // catalogue.
        valores << valorGravado(p, *ParametroDaColuna(tabela, coluna), *c);
    }
    if (colunas.isEmpty())
        return;
    QString sql = u"UPDATE %1 SET %2"_s.arg(t->name, sets.join(u", "_s));
    // A copy, since the company added for the WHERE must not end up in valores, which the INSERT
    // below uses again.
    QVariantList params = valores;
    // Without the filter the update reaches every row of the table. That includes CP_PARAMETROS,
    // whose COD_EMP does not make it a table per company.
    if (porEmpresa(*t)) {
        sql += u" WHERE COD_EMP = ?"_s;
        params << empresa;
    }
    if (db.exec(sql, params).numRowsAffected() > 0)
        return;
    // The row the table lacks is created with the values.
    if (temEmpresa(*t)) {
        // The company goes to the front of both lists so that names and values stay paired.
        // CP_PARAMETROS gets it too: its update has no filter, but a new row still needs its
        // COD_EMP.
        colunas.prepend(u"COD_EMP"_s);
        valores.prepend(empresa);
    }
    // One mark per column, counted after the company was added: COD_EMP and two parameters give
    // "?, ?, ?".
    QStringList marcas(colunas.size(), u"?"_s);
    db.exec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(t->name, colunas.join(u", "_s),
                                                     marcas.join(u", "_s)),
            valores);
}

void gravaSenhas(db::Database &db, int empresa, const ParametrosSistema &p)
{
    // Three answers: the typed text sets a password, an empty string clears it, and no value
    // leaves it alone. A typed password wins over a removal mark, as in temSenha. Blanks alone do
    // not count as typed.
    const auto nova = [&](const QString &chave) -> std::optional<QString> {
        if (p.senhasNovas.contains(chave) && !p.senhasNovas.value(chave).trimmed().isEmpty())
            return p.senhasNovas.value(chave);
        if (p.senhasRemovidas.contains(chave))
            return QString();
        return std::nullopt; // untouched: the stored hash stays
    };
    for (const auto &[coluna, senha] : senhasVenda())
        if (const auto s = nova(chaveDe(u"VD_PARAMETRO"_s, coluna)))
            sales::DefineSenhaLiberacao(db, senha, *s);
    if (const auto s = nova(kSenhaNf))
        invoicing::DefineSenhaFatItemSaldoNegativo(db, empresa, *s);
}

void gravaPartilha(db::Database &db, int empresa, const ParametrosSistema &p)
{
    // The lines are replaced as a whole, so a year taken out of the list disappears. This must run
    // inside the caller's transaction, or a failed insert would leave the company without its
    // shares.
    db.exec(u"DELETE FROM NF_PERC_PARTILHA_ICMS WHERE COD_EMP = ?"_s, {empresa});
    for (const PartilhaIcms &l : p.partilha)
        db.exec(u"INSERT INTO NF_PERC_PARTILHA_ICMS (COD_EMP, ANO, PERCENTUAL) VALUES (?, ?, ?)"_s,
                {empresa, l.ano.trimmed(), ArredondaValor(l.percentual.toDouble(), 2)});
}

void leIntegradores(db::Database &db, int empresa, ParametrosSistema &p)
{
    QSqlQuery q = db.exec(u"SELECT COD_DIV, COD_ORIGEM, NOME_PARAM, VALOR_PARAM,"
                          " NOME_PARAM_EXIBICAO FROM PARAM_INTEGRADORES WHERE COD_EMP = ?"
                          " ORDER BY COD_ORIGEM, COD_DIV, NOME_PARAM"_s,
                          {empresa});
    while (q.next())
        p.integradores.append({q.value(0).toInt(), q.value(1).toInt(),
                               q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                               q.value(4).toString().trimmed()});
    QSqlQuery l = db.exec(u"SELECT COD_ORIGEM, COD_UNIDADE, DESC_UNIDADE, LISTA_PRECO FROM"
                          " LISTPRC_INTEGRADORES WHERE COD_EMP = ? ORDER BY COD_ORIGEM,"
                          " COD_UNIDADE"_s,
                          {empresa});
    while (l.next())
        p.listasIntegradores.append({l.value(0).toInt(), l.value(1).toInt(),
                                     l.value(2).toString().trimmed(),
                                     l.value(3).toString().trimmed()});
}

std::optional<RecusaParametros> recusaIntegradores(const ParametrosSistema &p)
{
    const auto cabe = [](const QString &coluna, const QString &tabela, const QString &texto) {
        const db::TableDef *t = db::findTable(tabela);
        const db::ColumnDef *c = t ? t->column(coluna) : nullptr;
        // A column the schema does not know, or one without a length, sets no limit.
        return !c || c->length <= 0 || texto.size() <= c->length;
    };
    for (const ParametroIntegrador &i : p.integradores)
        if (!cabe(u"VALOR_PARAM"_s, u"PARAM_INTEGRADORES"_s, i.valor))
            return RecusaParametros{
                u"Integradores, \"Vl Param\" de %1: o texto passa de 10 caracteres."_s.arg(i.nome),
                u"Integradores"_s, u"INTEGRADORES"_s};
    for (const ListaPrecoIntegrador &l : p.listasIntegradores)
        if (!cabe(u"LISTA_PRECO"_s, u"LISTPRC_INTEGRADORES"_s, l.listaPreco))
            return RecusaParametros{
                u"Integradores, \"Lista Preço\" de %1: o texto passa de 10 caracteres."_s.arg(
                    l.unidade),
                u"Integradores"_s, u"INTEGRADORES"_s};
    return std::nullopt;
}

void gravaIntegradores(db::Database &db, int empresa, const ParametrosSistema &p)
{
    // Only existing rows change: company, division, origin and name find the row, and an entry
    // that matches none is not inserted. An emptied value is stored as null.
    for (const ParametroIntegrador &i : p.integradores)
        db.exec(u"UPDATE PARAM_INTEGRADORES SET VALOR_PARAM = ? WHERE COD_EMP = ? AND"
                " COD_DIV = ? AND COD_ORIGEM = ? AND NOME_PARAM = ?"_s,
                {i.valor.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(i.valor),
                 empresa, i.codDiv, i.codOrigem, i.nome});
    for (const ListaPrecoIntegrador &l : p.listasIntegradores)
        db.exec(u"UPDATE LISTPRC_INTEGRADORES SET LISTA_PRECO = ? WHERE COD_EMP = ? AND"
                " COD_ORIGEM = ? AND COD_UNIDADE = ?"_s,
                {l.listaPreco.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                        : QVariant(l.listaPreco),
                 empresa, l.codOrigem, l.codUnidade});
}

void gravaContadores(db::Database &db, int empresa, int usuario, const ParametrosSistema &p)
{
    // The administrator right is asked for once, and only when some counter really changes. A user
    // with just the alter right can therefore save the other parameters with the counters left as
    // shown.
    bool exigido = false;
    for (const DefinicaoContador &d : ContadoresSistema()) {
        // Empty text, or the number loaded with the parameters, means untouched. With 120 loaded,
        // "120" is skipped and "150" goes on.
        const QString digitado = p.contadoresDigitados.value(d.contador).trimmed();
        if (digitado.isEmpty() || digitado.toLongLong() == p.contadores.value(d.contador))
            continue;
        if (!exigido) {
            app::exigeAdministrador(db, empresa, usuario);
            exigido = true;
        }
        const int valor = digitado.toInt();
        // The comparison uses the value returned now, not the loaded one, since the counter may
        // have moved meanwhile: 120 loaded, 130 typed and 140 stored by now is refused. The
        // exception comes before the commit, so the other parameters of that save are not kept
        // either.
        const qint64 atual = elevaContador(db, empresa, d.contador, valor);
        if (valor < atual)
            throw ParametrosRecusados(
                {u"O contador \"%1\" não pode ficar abaixo do valor atual (%2)."_s.arg(d.rotulo)
                     .arg(atual),
                 u"Sequenciais"_s, u"SEQUENCIAIS"_s});
    }
}

} // namespace

const QList<DefinicaoContador> &ContadoresSistema()
{
    // Loading and saving both walk this list, so a counter missing here is neither shown nor
    // raised. Its order is also the order in which a save raises the counters.
    static const QList<DefinicaoContador> lista{
        {ContadorSistema::PedidoVenda, u"5. Núm.Pedido de Venda"_s},
        {ContadorSistema::LoteRomaneio, u"6. Núm.Lote Recebimento - Romaneio"_s},
        {ContadorSistema::LoteContasReceber, u"7. Núm.Lote Recebimento - CR"_s},
        {ContadorSistema::ChequeTesouraria, u"8. Núm.Cheque (Tesouraria)"_s},
        {ContadorSistema::LoteCobranca, u"9. Núm.Lote Recebimento - Cobrança"_s},
        {ContadorSistema::LoteCadastroPedido, u"12. Núm.Lote Cad. Pedido de Venda"_s}};
    return lista;
}

QVariant ParametrosSistema::valor(const QString &tabela, const QString &coluna) const
{
    // A key never loaded gives a null value, the same as a column that is null in the database.
    return valores.value(chaveDe(tabela, coluna));
}

QString ParametrosSistema::texto(const QString &tabela, const QString &coluna) const
{
    // A typed null (a driver's null number) reads as no text, not as "0".
    const QVariant v = valor(tabela, coluna);
    return v.isNull() ? QString() : v.toString().trimmed();
}

void ParametrosSistema::define(const QString &tabela, const QString &coluna, const QVariant &v)
{
    valores.insert(chaveDe(tabela, coluna), v);
}

bool ParametrosSistema::temSenha(const QString &tabela, const QString &coluna) const
{
    const QString chave = chaveDe(tabela, coluna);
    // A typed password counts even when the stored one is marked for removal, which is also the
    // choice gravaSenhas makes. The checks thus judge the state that the save will leave.
    if (!senhasNovas.value(chave).trimmed().isEmpty())
        return true;
    return senhasGuardadas.contains(chave) && !senhasRemovidas.contains(chave);
}

QString RotinaParametrosSistema()
{
    // The routine name used in both right checks of the save. It has to match the name the rights
    // are granted under, or the alter right is not found.
    return u"Param. Sistema"_s;
}

ParametrosSistema LeParametrosSistema(db::Database &db, int empresa)
{
    ParametrosSistema p;
    for (const QString &tabela : TabelasParametros())
        leTabela(db, empresa, tabela, p);
    leSenhas(db, empresa, p);
    QSqlQuery q = db.exec(u"SELECT ANO, PERCENTUAL FROM NF_PERC_PARTILHA_ICMS WHERE COD_EMP = ?"
                          " ORDER BY ANO"_s,
                          {empresa});
    while (q.next())
        p.partilha.append({q.value(0).toString().trimmed(), q.value(1)});
    // Both tables are needed because leIntegradores reads the two. GravaParametrosSistema uses the
    // same condition, so nothing is written that could not be loaded.
    if (db::findTable(u"PARAM_INTEGRADORES"_s) && db::findTable(u"LISTPRC_INTEGRADORES"_s))
        leIntegradores(db, empresa, p);
    // These are the values the user sees. gravaContadores compares the typed numbers with them to
    // tell which counters were changed.
    for (const DefinicaoContador &d : ContadoresSistema())
        p.contadores.insert(d.contador, valorContador(db, empresa, d.contador));
    return p;
}

std::optional<RecusaParametros> RecusaParametrosSistema(db::Database &db, int empresa,
                                                        const ParametrosSistema &p)
{
    // The first refusal ends the check, so the user corrects one thing at a time. The rules
    // between parameters come before the type check, so a bad number may only be reported once
    // those rules are met.
    if (auto r = recusaVendas(p))
        return r;
    if (auto r = recusaFiscalEstoque(p))
        return r;
    if (auto r = recusaPartilha(p))
        return r;
    if (auto r = recusaBoletos(db, empresa, p))
        return r;
    if (auto r = recusaIntegradores(p))
        return r;
    return recusaTipos(p);
}

void GravaParametrosSistema(db::Database &db, int empresa, int usuario,
                            const ParametrosSistema &p)
{
    app::exigeDireitoRotina(db, empresa, usuario, u"Principal"_s, RotinaParametrosSistema(),
                            app::Direito::Alterar);
    // The values are checked once, before the transaction opens, so a refusal costs no write and a
    // retry repeats only the block below.
    if (auto r = RecusaParametrosSistema(db, empresa, p))
        throw ParametrosRecusados(*r);
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // The right again inside: it may have been taken away since the window opened.
        app::exigeDireitoRotina(db, empresa, usuario, u"Principal"_s, RotinaParametrosSistema(),
                                app::Direito::Alterar);
        for (const QString &tabela : TabelasParametros())
            gravaTabela(db, empresa, tabela, p);
        // Passwords come after the tables because gravaTabela may have just created the parameter
        // row that holds them.
        gravaSenhas(db, empresa, p);
        gravaPartilha(db, empresa, p);
        if (db::findTable(u"PARAM_INTEGRADORES"_s) && db::findTable(u"LISTPRC_INTEGRADORES"_s))
            gravaIntegradores(db, empresa, p);
        // Counters come last, so their locks are held for the shortest time before the commit. A
        // refusal here still undoes everything above, since the commit is not reached.
        gravaContadores(db, empresa, usuario, p);
        tx.commit();
    });
}

} // namespace tarvo::admin
