#include "commercial/ficha_cadastral.h"

#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/report/canvas.h"
#include "framework/report/text_metrics.h"
#include "sales/parametros_venda.h"

#include <QImage>
#include <QSqlQuery>

namespace tarvo::commercial {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

QVariantMap primeiraLinha(const db::RowSet &rows)
{
    QVariantMap m;
    if (rows.isEmpty())
        return m;
    for (qsizetype c = 0; c < rows.columns.size(); ++c)
        m.insert(rows.columns.at(c), rows.rows.first().value(c));
    return m;
}

// The company's address columns and the print logo, on both sheets.
void dadosEmpresa(db::Database &db, int company, QVariantMap &dados)
{
    QSqlQuery q = db.exec(text("SELECT ENDERECO AS EMP_ENDERECO, NUMERO AS EMP_NUM, "
                               "BAIRRO AS EMP_BAIRRO, CIDADE AS EMP_CIDADE, UF AS EMP_UF, "
                               "CEP AS EMP_CEP FROM TEMPRESA WHERE COD_EMP = ?"),
                          {company});
    const QVariantMap empresa = primeiraLinha(db::RowSet::fromQuery(q));
    for (const char *c :
         {"EMP_ENDERECO", "EMP_NUM", "EMP_BAIRRO", "EMP_CIDADE", "EMP_UF", "EMP_CEP"})
        dados.insert(text(c), empresa.value(text(c)).toString());
    dados.insert(text("LOGO"), sales::ParametrosVenda::le(db).PATH_LOGOTIPO_IMP);
}

QString descricao(db::Database &db, const char *sql, int company, const QVariant &code)
{
    if (code.isNull())
        return QString();
    return db.scalar(text(sql), {company, code}).toString().trimmed();
}

// One printed form: texts, label-and-value lines, boxes.
class Folha {
public:
    Folha() : c_(report::PageSetup::a4()) { c_.newPage(); }

    report::Canvas &canvas() { return c_; }

    // "Label" followed by the value, on a line that runs to `fim`.
    void campo(double x, double y, const QString &rotulo, const QString &valor, double fim)
    {
        c_.text(x, y, rotulo, rotuloFonte());
        const double xValor = x + rotuloLargura(rotulo);
        c_.text(xValor, y, valor, valorFonte(), report::Align::Left, fim - xValor);
        c_.line(xValor, y + 4.2, fim, y + 4.2, 0.1);
    }
    void marca(double x, double y, const QString &rotulo, bool marcado)
    {
        c_.box(x, y + 0.4, 3.4, 3.4);
        if (marcado)
            c_.text(x, y, text("X"), rotuloFonte(), report::Align::Center, 3.4);
        c_.text(x + 4.6, y, rotulo, rotuloFonte());
    }
    void secao(double y, const QString &titulo)
    {
        c_.shade(10, y, 190, 5.5);
        c_.text(10, y + 0.6, titulo, tituloSecao(), report::Align::Center, 190);
    }

    static report::Font rotuloFonte()
    {
        report::Font f;
        f.pointSize = 8;
        f.bold = true;
        return f;
    }
    static report::Font valorFonte()
    {
        report::Font f;
        f.pointSize = 8.5;
        return f;
    }
    static report::Font tituloSecao()
    {
        report::Font f;
        f.pointSize = 9.5;
        f.bold = true;
        return f;
    }
    // The label's printed width and a blank after it.
    static double rotuloLargura(const QString &rotulo)
    {
        return report::textWidthMm(rotulo, rotuloFonte()) + 2.0;
    }

private:
    report::Canvas c_;
};

} // namespace

std::optional<QVariantMap> DadosFichaCadastral(db::Database &db, int company, int customer)
{
    QSqlQuery q = db.exec(text("SELECT * FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"),
                          {company, customer});
    const db::RowSet rows = db::RowSet::fromQuery(q);
    if (rows.isEmpty())
        return std::nullopt;
    QVariantMap dados = primeiraLinha(rows);
    dadosEmpresa(db, company, dados);
    dados.insert(text("DESC_CIDADE"),
                 descricao(db, "SELECT DESCRICAO FROM TCIDADES WHERE COD_EMP = ? AND COD_CID = ?",
                           company, dados.value(text("CIDADE"))));
    dados.insert(text("DESC_ATIVIDADE"),
                 descricao(db,
                           "SELECT DESCRICAO FROM TATIVIDADES WHERE COD_EMP = ? AND COD_ATIV = ?",
                           company, dados.value(text("ATIVIDADE"))));
    dados.insert(text("DESC_ITINERARIO"),
                 descricao(db, "SELECT ITNDES FROM LG_ITINERARIO WHERE COD_EMP = ? AND ITNCOD = ?",
                           company, dados.value(text("ITNCOD"))));
    dados.insert(text("DESC_CPG"),
                 descricao(db, "SELECT DESCRICAO FROM TCPG WHERE COD_EMP = ? AND COD_PAGTO = ?",
                           company, dados.value(text("CPG"))));
    return dados;
}

QVariantMap DadosFichaCadastralEmBranco(db::Database &db, int company)
{
    QVariantMap dados;
    dadosEmpresa(db, company, dados);
    dados.insert(text("PESSOA_FJ"), text("NULL"));
    return dados;
}

report::Document MontaFichaCadastral(const QVariantMap &dados, bool emBranco)
{
    const auto v = [&dados](const char *campo) { return dados.value(text(campo)).toString(); };
    Folha f;
    report::Canvas &c = f.canvas();
    report::Font titulo;
    titulo.pointSize = 14;
    titulo.bold = true;
    report::Font pequeno;
    pequeno.pointSize = 7.5;

    // Header: logo, title, customer number and the company's address.
    c.box(10, 10, 190, 26);
    const QImage logo(v("LOGO").trimmed());
    if (!logo.isNull())
        c.image(12, 12, 40, 22, logo);
    c.text(55, 13, text("FICHA CADASTRAL"), titulo, report::Align::Center, 100);
    c.text(
        55, 22,
        (v("EMP_ENDERECO") + text(", ") + v("EMP_NUM") + text(" - ") + v("EMP_BAIRRO")).trimmed(),
        pequeno, report::Align::Center, 100);
    c.text(55, 26, v("EMP_CIDADE") + text(" - ") + v("EMP_UF") + text("   CEP: ") + v("EMP_CEP"),
           pequeno, report::Align::Center, 100);
    c.box(160, 14, 36, 16);
    c.text(160, 15, text("N.º do Cliente"), Folha::rotuloFonte(), report::Align::Center, 36);
    c.text(160, 22, v("COD_CLI"), titulo, report::Align::Center, 36);

    double y = 39;
    f.secao(y, text("DADOS CADASTRAIS"));
    y += 8;
    const QString pessoa = v("PESSOA_FJ").trimmed();
    f.marca(12, y, text("Jurídica"), pessoa == QLatin1String("J"));
    f.marca(42, y, text("Física"), pessoa == QLatin1String("F"));
    y += 7;
    f.campo(12, y, text("Razão Social:"), v("RAZAO_SOCIAL"), 198);
    y += 7;
    f.campo(12, y, text("Nome Fantasia:"), v("NOME_FANTASIA"), 198);
    y += 7;
    f.campo(12, y, text("CNPJ/CPF:"), v("CNPJ"), 100);
    f.campo(104, y, text("Inscr. Est./RG:"), v("IE"), 198);
    y += 7;
    f.campo(12, y, text("Endereço:"), (v("ENDERECO") + text(" ") + v("NUMERO")).trimmed(), 198);
    y += 7;
    f.campo(12, y, text("Complemento:"), v("COMPLEMENTO"), 100);
    f.campo(104, y, text("Bairro:"), v("BAIRRO"), 198);
    y += 7;
    f.campo(12, y, text("Cidade:"), v("DESC_CIDADE"), 100);
    f.campo(104, y, text("CEP:"), v("CEP"), 150);
    f.campo(154, y, text("UF:"), v("UF"), 198);
    y += 7;
    f.campo(12, y, text("Telefones:"), v("TELEFONES"), 100);
    f.campo(104, y, text("E-mail:"), v("EMAIL"), 198);
    y += 7;
    f.campo(12, y, text("Contatos:"), v("CONTATO"), 198);
    y += 7;
    f.campo(12, y, text("Atividade:"), v("DESC_ATIVIDADE"), 100);
    f.campo(104, y, text("Itinerário:"), v("DESC_ITINERARIO"), 198);
    y += 7;
    f.campo(12, y, text("Atendimento:"), v("VISITA"), 100);
    f.campo(104, y, text("Cond. Pagto.:"), v("DESC_CPG"), 198);
    y += 7;
    f.campo(12, y, text("Obs.:"), v("OBS"), 150);
    f.campo(154, y, text("Nº do Vendedor:"), v("VENDEDOR"), 198);
    y += 7;
    if (emBranco) {
        c.text(12, y, text("Regime de Apuração :"), Folha::rotuloFonte());
        f.marca(50, y, text("Lucro Real"), false);
        f.marca(80, y, text("Lucro Presumido"), false);
        f.marca(116, y, text("Simples Nacional"), false);
        y += 7;
        f.campo(12, y, text("Telefone Contábil:"), QString(), 100);
        f.campo(104, y, text("Contatos:"), QString(), 198);
        y += 7;
    }

    f.secao(y, text("SÓCIO ( S )  E / OU  PROPRIETÁRIO ( S )"));
    y += 8;
    f.campo(12, y, text("Nome:"), QString(), 130);
    f.campo(134, y, text("Telefone:"), text("(      )"), 198);
    y += 7;
    f.campo(12, y, text("End. Residencial:"), QString(), 130);
    f.campo(134, y, text("Complemento:"), QString(), 198);
    y += 7;
    f.campo(12, y, text("CEP:"), QString(), 60);
    f.campo(64, y, text("Bairro:"), QString(), 130);
    f.campo(134, y, text("Cidade:"), QString(), 198);
    y += 7;
    f.campo(12, y, text("CPF:"), QString(), 80);
    f.campo(84, y, text("RG:"), QString(), 140);
    y += 7;
    f.campo(12, y, text("Obs.:"), QString(), 198);
    y += 8;

    f.secao(y, text("REFERÊNCIAS"));
    y += 8;
    for (const char *ref : {"Pessoal:", "Comercial:"}) {
        f.campo(12, y, text(ref), QString(), 130);
        f.campo(134, y, text("Telefone:"), text("(      )"), 198);
        y += 7;
    }
    f.campo(12, y, text("Bancária Banco:"), QString(), 80);
    f.campo(84, y, text("Agência:"), QString(), 130);
    f.campo(134, y, text("Telefone:"), text("(      )"), 198);
    y += 7;
    f.campo(12, y, text("Obs.:"), QString(), 198);
    y += 8;

    f.secao(y, text("USO DO SETOR CRÉDITO"));
    y += 8;
    f.campo(12, y, text("Limite:"), QString(), 70);
    f.campo(74, y, text("Responsável:"), QString(), 150);
    f.campo(154, y, text("Data:"), text("____/____/______"), 198);
    y += 12;

    c.text(10, y,
           text("Declaro(amos) que as informações prestadas acima são expressões da "
                "verdade."),
           Folha::valorFonte(), report::Align::Center, 190);
    y += 14;
    c.text(20, y, text(", ________/__________/________"), Folha::valorFonte());
    c.line(115, y + 4, 195, y + 4);
    c.text(115, y + 5, text("Assinatura Cliente"), Folha::valorFonte(), report::Align::Center, 80);
    return c.takeDocument();
}

} // namespace tarvo::commercial
