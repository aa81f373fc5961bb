// SINTEGRA record tables and the line writer over framework/records.
#include "taxbooks/sintegra_writer.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/records/record_builder.h"
#include "framework/records/record_layout.h"

#include <QDate>

#include <map>
#include <memory>
#include <vector>

namespace tarvo::taxbooks {

using namespace records;

namespace {

QString u8(const char *text) { return QString::fromUtf8(text); }

constexpr int kTamanhoLinha = 126;

// 'N' digits, 'X' text, 'D' a date "dd/mm/yyyy" written "yyyymmdd", 'V' an amount with
// `decimais` implied places, 'B' blanks nobody hands in, 'I' the informant's state registration:
// its digits, left-aligned as a text.
struct Campo {
    const char *nome;
    char tipo;
    int tamanho;
    int decimais;
};

struct Registro {
    const char *tipo;
    std::vector<Campo> campos;
};

// Argument order of each record after its type and subtype.
const std::vector<Registro> &tabelas()
{
    static const std::vector<Registro> t{
        {"10",
         {{"CNPJ", 'N', 14, 0}, {"IE", 'I', 14, 0}, {"Nome", 'X', 35, 0},
          {"Municipio", 'X', 30, 0}, {"UF", 'X', 2, 0}, {"Fax", 'N', 10, 0},
          {"DataInicial", 'D', 8, 0}, {"DataFinal", 'D', 8, 0}, {"Estrutura", 'X', 1, 0},
          {"Natureza", 'X', 1, 0}, {"Finalidade", 'X', 1, 0}}},
        {"11",
         {{"Logradouro", 'X', 34, 0}, {"Numero", 'N', 5, 0}, {"Complemento", 'X', 22, 0},
          {"Bairro", 'X', 15, 0}, {"Cep", 'N', 8, 0}, {"Contato", 'X', 28, 0},
          {"Telefone", 'N', 12, 0}}},
        {"50",
         {{"CNPJ", 'N', 14, 0}, {"IE", 'X', 14, 0}, {"Data", 'D', 8, 0}, {"UF", 'X', 2, 0},
          {"Modelo", 'N', 2, 0}, {"Serie", 'X', 3, 0}, {"Numero", 'N', 6, 0},
          {"CFOP", 'N', 4, 0}, {"Emitente", 'X', 1, 0}, {"ValorTotal", 'V', 13, 2},
          {"BaseICMS", 'V', 13, 2}, {"ValorICMS", 'V', 13, 2}, {"Isenta", 'V', 13, 2},
          {"Outras", 'V', 13, 2}, {"Aliquota", 'V', 4, 2}, {"Situacao", 'X', 1, 0}}},
        {"53",
         {{"CNPJ", 'N', 14, 0}, {"IE", 'X', 14, 0}, {"Data", 'D', 8, 0}, {"UF", 'X', 2, 0},
          {"Modelo", 'N', 2, 0}, {"Serie", 'X', 3, 0}, {"Numero", 'N', 6, 0},
          {"CFOP", 'N', 4, 0}, {"Emitente", 'X', 1, 0}, {"BaseST", 'V', 13, 2},
          {"ICMSRetido", 'V', 13, 2}, {"Despesas", 'V', 13, 2}, {"Situacao", 'X', 1, 0},
          {"Antecipacao", 'X', 1, 0}, {"", 'B', 29, 0}}},
        {"54",
         {{"CNPJ", 'N', 14, 0}, {"Modelo", 'N', 2, 0}, {"Serie", 'X', 3, 0},
          {"Numero", 'N', 6, 0}, {"CFOP", 'N', 4, 0}, {"CST", 'X', 3, 0},
          {"Item", 'N', 3, 0}, {"Produto", 'X', 14, 0}, {"Quantidade", 'V', 11, 3},
          {"ValorProduto", 'V', 12, 2}, {"Desconto", 'V', 12, 2}, {"BaseICMS", 'V', 12, 2},
          {"BaseST", 'V', 12, 2}, {"ValorIPI", 'V', 12, 2}, {"Aliquota", 'V', 4, 2}}},
        {"60M",
         {{"Data", 'D', 8, 0}, {"Serie", 'X', 20, 0}, {"Ordem", 'N', 3, 0},
          {"Modelo", 'X', 2, 0}, {"ContadorInicial", 'N', 6, 0}, {"ContadorFinal", 'N', 6, 0},
          {"ContadorZ", 'N', 6, 0}, {"ContadorReinicio", 'N', 3, 0},
          {"VendaBruta", 'V', 16, 2}, {"TotalGeral", 'V', 16, 2}, {"", 'B', 37, 0}}},
        {"60A",
         {{"Data", 'D', 8, 0}, {"Serie", 'X', 20, 0}, {"Situacao", 'X', 4, 0},
          {"Valor", 'V', 12, 2}, {"", 'B', 79, 0}}},
        {"60D",
         {{"Data", 'D', 8, 0}, {"Serie", 'X', 20, 0}, {"Produto", 'X', 14, 0},
          {"Quantidade", 'V', 13, 3}, {"Valor", 'V', 16, 2}, {"BaseICMS", 'V', 16, 2},
          {"Situacao", 'X', 4, 0}, {"ValorICMS", 'V', 13, 2}, {"", 'B', 19, 0}}},
        {"60I",
         {{"Data", 'D', 8, 0}, {"Serie", 'X', 20, 0}, {"Modelo", 'X', 2, 0},
          {"Ordem", 'N', 6, 0}, {"Item", 'N', 3, 0}, {"Produto", 'X', 14, 0},
          {"Quantidade", 'V', 13, 3}, {"ValorUnitario", 'V', 13, 2}, {"BaseICMS", 'V', 12, 2},
          {"Situacao", 'X', 4, 0}, {"ValorICMS", 'V', 12, 2}, {"", 'B', 16, 0}}},
        {"61",
         {{"Brancos1", 'X', 14, 0}, {"Brancos2", 'X', 14, 0}, {"Data", 'D', 8, 0},
          {"Modelo", 'N', 2, 0}, {"Serie", 'X', 3, 0}, {"Subserie", 'X', 2, 0},
          {"NumeroInicial", 'N', 6, 0}, {"NumeroFinal", 'N', 6, 0}, {"ValorTotal", 'V', 13, 2},
          {"BaseICMS", 'V', 13, 2}, {"ValorICMS", 'V', 12, 2}, {"Isenta", 'V', 13, 2},
          {"Outras", 'V', 13, 2}, {"Aliquota", 'V', 4, 2}, {"Brancos3", 'X', 1, 0}}},
        {"61R",
         {{"MesAno", 'N', 6, 0}, {"Produto", 'X', 14, 0}, {"Quantidade", 'V', 13, 3},
          {"ValorBruto", 'V', 16, 2}, {"BaseICMS", 'V', 16, 2}, {"Aliquota", 'V', 4, 2},
          {"", 'B', 54, 0}}},
        {"70",
         {{"CNPJ", 'N', 14, 0}, {"IE", 'X', 14, 0}, {"Data", 'D', 8, 0}, {"UF", 'X', 2, 0},
          {"Modelo", 'N', 2, 0}, {"Serie", 'X', 1, 0}, {"Subserie", 'X', 2, 0},
          {"Numero", 'N', 6, 0}, {"CFOP", 'N', 4, 0}, {"ValorTotal", 'V', 13, 2},
          {"BaseICMS", 'V', 14, 2}, {"ValorICMS", 'V', 14, 2}, {"Isenta", 'V', 14, 2},
          {"Outras", 'V', 14, 2}, {"ModalidadeFrete", 'N', 1, 0}, {"Situacao", 'X', 1, 0}}},
        {"74",
         {{"Data", 'D', 8, 0}, {"Produto", 'X', 14, 0}, {"Quantidade", 'V', 13, 3},
          {"Valor", 'V', 13, 2}, {"Posse", 'N', 1, 0}, {"CNPJProprietario", 'N', 14, 0},
          {"IEProprietario", 'X', 14, 0}, {"UFProprietario", 'X', 2, 0},
          {"", 'B', 45, 0}}},
        {"75",
         {{"DataInicial", 'D', 8, 0}, {"DataFinal", 'D', 8, 0}, {"Produto", 'X', 14, 0},
          {"NCM", 'X', 8, 0}, {"Descricao", 'X', 53, 0}, {"Unidade", 'X', 6, 0},
          {"AliquotaIPI", 'V', 5, 2}, {"AliquotaICMS", 'V', 4, 2}, {"Reducao", 'V', 5, 2},
          {"BaseST", 'V', 13, 2}}},
        {"88EAN",
         {{"Versao", 'N', 2, 0}, {"Produto", 'X', 14, 0}, {"Descricao", 'X', 53, 0},
          {"Unidade", 'X', 6, 0}, {"CodigoBarras", 'N', 14, 0}, {"", 'B', 32, 0}}},
    };
    return t;
}

RecordLayout montaLayout(const Registro &r)
{
    const int prefixo = int(qstrlen(r.tipo));
    std::vector<FieldSpec> posicoes{fixed(1, prefixo, r.tipo)};
    int inicio = prefixo + 1;
    for (const Campo &c : r.campos) {
        switch (c.tipo) {
        case 'N': posicoes.push_back(numeric(c.nome, inicio, c.tamanho)); break;
        case 'D': posicoes.push_back(date(c.nome, inicio, c.tamanho, "yyyymmdd")); break;
        case 'V': posicoes.push_back(decimal(c.nome, inicio, c.tamanho, c.decimais)); break;
        case 'B': posicoes.push_back(blanks(inicio, c.tamanho)); break;
        default: posicoes.push_back(alpha(c.nome, inicio, c.tamanho)); break;
        }
        inicio += c.tamanho;
    }
    return RecordLayout(QStringLiteral("SINTEGRA registro %1").arg(QLatin1String(r.tipo)),
                        kTamanhoLinha, std::move(posicoes));
}

struct Tabela {
    const Registro *registro;
    std::unique_ptr<RecordLayout> layout;
};

// Built once; a table that does not cover its 126 positions stops the first use.
const std::map<QString, Tabela> &layouts()
{
    static const std::map<QString, Tabela> m = [] {
        std::map<QString, Tabela> r;
        for (const Registro &reg : tabelas())
            r[QString::fromLatin1(reg.tipo)] =
                Tabela{&reg, std::make_unique<RecordLayout>(montaLayout(reg))};
        return r;
    }();
    return m;
}

QString recusa(const QString &tipo, const QString &mensagem)
{
    return QStringLiteral("-ERRO") + u8("Registro %1: %2").arg(tipo, mensagem);
}

// The digits of a code, its usual punctuation dropped; false when anything else is left.
bool soDigitos(const QString &valor, QString &digitos)
{
    digitos.clear();
    for (const QChar ch : valor.trimmed()) {
        if (ch.isDigit())
            digitos.append(ch);
        else if (ch != QLatin1Char('.') && ch != QLatin1Char('-') && ch != QLatin1Char('/') &&
                 ch != QLatin1Char(' ') && ch != QLatin1Char('(') && ch != QLatin1Char(')'))
            return false;
    }
    return true;
}

// "1234,5" or "1234.50" as an integer of its own decimal places, exactly.
bool lerValor(const QString &valor, qint64 &escalado, int &casas)
{
    QString t = valor.trimmed();
    if (t.isEmpty()) {
        escalado = 0;
        casas = 0;
        return true;
    }
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const qsizetype ponto = t.indexOf(QLatin1Char('.'));
    if (ponto != t.lastIndexOf(QLatin1Char('.')))
        return false;
    const QString inteiro = ponto < 0 ? t : t.left(ponto);
    const QString fracao = ponto < 0 ? QString() : t.mid(ponto + 1);
    if (fracao.size() > 9 || (inteiro.isEmpty() && fracao.isEmpty()))
        return false;
    for (const QChar ch : inteiro + fracao)
        if (!ch.isDigit())
            return false;
    bool ok = false;
    escalado = (inteiro + fracao).toLongLong(&ok);
    casas = int(fracao.size());
    return ok;
}

void poeCampo(RecordBuilder &b, const Campo &c, const QString &valor)
{
    switch (c.tipo) {
    case 'N': {
        QString digitos;
        if (!soDigitos(valor, digitos))
            throw Error(u8("campo %1 não numérico (%2)").arg(QLatin1String(c.nome), valor));
        if (digitos.size() > c.tamanho)
            throw Error(u8("campo %1 maior que %2 dígitos (%3)")
                            .arg(QLatin1String(c.nome)).arg(c.tamanho).arg(valor));
        b.digits(c.nome, digitos);
        break;
    }
    case 'I': {
        // a formatted registration goes in as its digits; one that does not fit is refused
        QString digitos;
        if (!soDigitos(valor, digitos))
            throw Error(u8("campo %1 não numérico (%2)").arg(QLatin1String(c.nome), valor));
        if (digitos.size() > c.tamanho)
            throw Error(u8("campo %1 maior que %2 dígitos (%3)")
                            .arg(QLatin1String(c.nome)).arg(c.tamanho).arg(valor));
        b.text(c.nome, digitos);
        break;
    }
    case 'D': {
        const QDate d = QDate::fromString(valor.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            throw Error(u8("campo %1 com data inválida (%2)").arg(QLatin1String(c.nome), valor));
        b.date(c.nome, d);
        break;
    }
    case 'V': {
        qint64 escalado = 0;
        int casas = 0;
        if (!lerValor(valor, escalado, casas))
            throw Error(u8("campo %1 com valor inválido (%2)").arg(QLatin1String(c.nome), valor));
        b.decimal(c.nome, escalado, casas);
        break;
    }
    default: b.text(c.nome, valor.trimmed()); break;
    }
}

// Record 90 counts 60's subtypes as 60, 61R with 61 and 88EAN as 88; 10 and 11 only in "99".
QString tipoTotalizado(const QString &tipo)
{
    if (tipo == QLatin1String("10") || tipo == QLatin1String("11"))
        return {};
    return tipo.left(2);
}

} // namespace

void SintegraWriter::inicia()
{
    porTipo_.clear();
    linhas_ = 0;
    cnpj_.clear();
    ie_.clear();
}

QStringList SintegraWriter::tipos()
{
    QStringList r;
    for (const Registro &reg : tabelas())
        r << QString::fromLatin1(reg.tipo);
    return r;
}

QString SintegraWriter::registro(const QString &tipo, const QStringList &campos)
{
    const auto it = layouts().find(tipo);
    if (it == layouts().end())
        return recusa(tipo, u8("tipo de registro desconhecido"));
    const Registro &reg = *it->second.registro;
    std::vector<const Campo *> argumentos;
    for (const Campo &c : reg.campos)
        if (c.tipo != 'B')
            argumentos.push_back(&c);
    if (campos.size() != qsizetype(argumentos.size()))
        return recusa(tipo, u8("esperados %1 campos, recebidos %2")
                                .arg(argumentos.size())
                                .arg(campos.size()));
    RecordBuilder b(*it->second.layout);
    try {
        for (size_t i = 0; i < argumentos.size(); ++i)
            poeCampo(b, *argumentos[i], campos[qsizetype(i)]);
    } catch (const std::exception &e) {
        return recusa(tipo, errorMessage(e));
    }
    if (tipo == QLatin1String("10")) {
        QString digitos;
        soDigitos(campos[0], digitos);
        cnpj_ = digitos;
        // record 90 repeats the registration as record 10 wrote it
        soDigitos(campos[1], ie_);
    }
    ++linhas_;
    const QString totalizado = tipoTotalizado(tipo);
    if (!totalizado.isEmpty())
        ++porTipo_[totalizado];
    return fromCp1252(b.record());
}

QString SintegraWriter::registro90()
{
    static const RecordLayout layout(QStringLiteral("SINTEGRA registro 90"), kTamanhoLinha,
                                     {fixed(1, 2, "90"), numeric("CNPJ", 3, 14),
                                      alpha("IE", 17, 14), alpha("Totais", 31, 90),
                                      blanks(121, 5), numeric("Quantidade90", 126, 1)});
    QStringList pares;
    for (auto it = porTipo_.cbegin(); it != porTipo_.cend(); ++it)
        pares << it.key() + QStringLiteral("%1").arg(it.value(), 8, 10, QLatin1Char('0'));
    const qsizetype comTotal = pares.size() + 1;
    const int quantidade90 = int((comTotal + 8) / 9);
    const int total = linhas_ + quantidade90;
    pares << QStringLiteral("99") + QStringLiteral("%1").arg(total, 8, 10, QLatin1Char('0'));
    QStringList linhas;
    for (int l = 0; l < quantidade90; ++l) {
        RecordBuilder b(layout);
        b.digits("CNPJ", cnpj_).text("IE", ie_).text("Totais", pares.mid(l * 9, 9).join(QString()));
        b.number("Quantidade90", quantidade90);
        linhas << fromCp1252(b.record());
    }
    linhas_ = total;
    return linhas.join(QStringLiteral("\r\n"));
}

} // namespace tarvo::taxbooks
