#include "salesforce/capture/pre_cadastro.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "salesforce/capture/caixa_vendedor.h"
#include "salesforce/capture/nome_arquivo_captura_leitura.h"

#include <QTime>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// The lengths are the columns'; a longer text is refused with the element named.
PreCliente cliente(const RegistroCaptura &r)
{
    PreCliente c;
    c.CODIGO = r.inteiro("CODIGO");
    c.CNPJ_CPF = r.texto("CNPJ_CPF", 14);
    c.RAZAO_SOCIAL = r.texto("RAZAO_SOCIAL", 60);
    c.NOME_FANTASIA = r.texto("NOME_FANTASIA", 40);
    c.CEP = r.texto("CEP", 9);
    c.ENDERECO = r.texto("ENDERECO", 60);
    c.NUMERO = r.texto("NUMERO", 10);
    c.BAIRRO = r.texto("BAIRRO", 40);
    c.CIDADE = r.texto("CIDADE", 40);
    c.UF = r.texto("UF", 2);
    c.TELEFONE = r.texto("TELEFONE", 40);
    c.OBS = r.texto("OBS", 150);
    c.SINCRONIZADO = r.texto("SINCRONIZADO");
    c.TIPO_ENDERECO = r.texto("TIPO_ENDERECO", 1);
    c.COMPLEMENTO = r.texto("COMPLEMENTO", 60);
    c.DT_HORA_CAD = r.texto("DT_HORA_CAD");
    c.DT_HORA_ALTER = r.texto("DT_HORA_ALTER", 17);
    c.AUTORIZADO = r.texto("AUTORIZADO");
    c.MOTIVO_N_AUTORIZADO = r.texto("MOTIVO_N_AUTORIZADO");
    c.CPG = r.inteiro("CPG");
    c.IE = r.texto("IE", 18);
    c.EMAIL = r.texto("EMAIL", 80);
    return c;
}

EnderecoPreCliente endereco(const RegistroCaptura &r)
{
    EnderecoPreCliente e;
    e.CODIGO = r.inteiro("CODIGO");
    e.CNPJ_CPF = r.texto("CNPJ_CPF", 14);
    e.COD_ENDERECO = r.inteiro("COD_ENDERECO");
    e.APELIDO = r.texto("APELIDO", 50);
    e.ENDERECO = r.texto("ENDERECO", 100);
    e.NUMERO = r.texto("NUMERO", 6);
    e.COMPLEMENTO = r.texto("COMPLEMENTO", 60);
    e.BAIRRO = r.texto("BAIRRO", 40);
    e.CIDADE = r.texto("CIDADE", 40);
    e.CEP = r.texto("CEP", 8);
    e.UF = r.texto("UF", 2);
    e.TIPO = r.texto("TIPO", 1);
    e.PADRAO = r.texto("PADRAO", 1);
    e.TEMPO_SERVICO = r.inteiro("TEMPO_SERVICO");
    e.HORARIO_ENTREGA_INI_1 = r.texto("HORARIO_ENTREGA_INI_1", 5);
    e.HORARIO_ENTREGA_FIM_1 = r.texto("HORARIO_ENTREGA_FIM_1", 5);
    e.HORARIO_ENTREGA_INI_2 = r.texto("HORARIO_ENTREGA_INI_2", 5);
    e.HORARIO_ENTREGA_FIM_2 = r.texto("HORARIO_ENTREGA_FIM_2", 5);
    return e;
}

bool digitos(const QString &t, qsizetype de, qsizetype n)
{
    for (qsizetype i = de; i < de + n; ++i)
        if (i >= t.size() || !t.at(i).isDigit() || t.at(i).unicode() > u'9')
            return false;
    return true;
}

// dd/mm/yy hh:nn, exactly.
bool formaCurta(const QString &t)
{
    return t.size() == 14 && t.at(2) == u'/' && t.at(5) == u'/' && t.at(8) == u' ' &&
           t.at(11) == u':' && digitos(t, 0, 2) && digitos(t, 3, 2) && digitos(t, 6, 2) &&
           digitos(t, 9, 2) && digitos(t, 12, 2);
}

// yyyy-mm-dd hh:nn, seconds allowed after it.
bool formaIso(const QString &t)
{
    const bool segundos = t.size() == 19 && t.at(16) == u':' && digitos(t, 17, 2);
    return (t.size() == 16 || segundos) && t.at(4) == u'-' && t.at(7) == u'-' &&
           t.at(10) == u' ' && t.at(13) == u':' && digitos(t, 0, 4) && digitos(t, 5, 2) &&
           digitos(t, 8, 2) && digitos(t, 11, 2) && digitos(t, 14, 2);
}

void cabe(const char *campo, const QString &valor, int max)
{
    if (valor.size() > max)
        throw Error(u"%1: o texto tem %2 caracteres; o campo aceita %3."_s
                        .arg(QLatin1StringView(campo))
                        .arg(valor.size())
                        .arg(max));
}

QVariant ouNulo(const QString &t)
{
    return t.isNull() ? QVariant(QString()) : QVariant(t);
}

} // namespace

QString NormalizaDtHoraCad(const QString &texto)
{
    QString out;
    if (formaCurta(texto))
        out = texto.mid(0, 2) + u'/' + texto.mid(3, 2) + u"/20"_s + texto.mid(6, 2) + u"  "_s +
              texto.mid(9, 5);
    else if (formaIso(texto))
        out = texto.mid(8, 2) + u'/' + texto.mid(5, 2) + u'/' + texto.mid(0, 4) + u' ' +
              texto.mid(10, 6);
    // Digits in their places may still be no day or no time.
    if (out.isEmpty() || !QDate::fromString(out.left(10), u"dd/MM/yyyy"_s).isValid() ||
        !QTime::fromString(out.mid(12, 5), u"hh:mm"_s).isValid())
        FalhaElementoCaptura("DT_HORA_CAD", texto);
    return out;
}

DocumentoPreClientes leDocumentoPreClientes(const QByteArray &bytes, const QString &origem,
                                            qint64 maxBytes)
{
    try {
        const xml::XmlDocument doc = CarregaDocumentoCaptura(bytes, u"Clientes"_s, maxBytes);
        DocumentoPreClientes out;
        for (const xml::Node &filho : doc.rootNode().childNodes()) {
            if (filho.nodeName() == u"Cliente_Interno")
                out.clientes.append(cliente(RegistroCaptura(filho)));
            else if (filho.nodeName() == u"Cliente_Interno_Enderecos")
                out.enderecos.append(endereco(RegistroCaptura(filho)));
        }
        return out;
    } catch (const std::exception &e) {
        throw Error(u"Arquivo de pré-cadastro %1 com erro. Msg Org: %2"_s.arg(origem,
                                                                             errorMessage(e)));
    }
}

bool ExistePreCadastroPendente(db::Database &db, int empresa, const QString &cnpjCpf)
{
    return db.scalar(u"SELECT COUNT(*) FROM TCLIENTES_PRECADASTRO WHERE COD_EMP = ?"
                     " AND CNPJ_CPF = ? AND SINCRONIZADO = 'N'"_s,
                     {empresa, cnpjCpf.trimmed()})
               .toInt() > 0;
}

int SP_PDA_INT_TCLIENTES_PRECADASTRO(db::Database &db,
                                     const SP_PDA_INT_TCLIENTES_PRECADASTRO_Args &a)
{
    const PreCliente &c = a.cliente;
    cabe("ID_PDA", a.PID_PDA, 5);
    cabe("DT_HORA_CAD", c.DT_HORA_CAD, 17);
    db::Transaction tx(db);
    const int codCli =
        app::ProximoCodigoEmpresa(db, u"COD_CLI"_s, u"TCLIENTES_PRECADASTRO"_s, a.PCOD_EMP);
    db.exec(u"INSERT INTO TCLIENTES_PRECADASTRO (COD_EMP, COD_CLI, COD_VEND, ID_PDA, CODIGO,"
            " CNPJ_CPF, RAZAO_SOCIAL, NOME_FANTASIA, CEP, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO,"
            " CIDADE, UF, TELEFONE, OBS, TIPO_ENDERECO, DT_HORA_CAD, DT_HORA_ALTER, CPG, IE,"
            " EMAIL, SINCRONIZADO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
            " ?, ?, ?, ?, ?, 'N')"_s,
            {a.PCOD_EMP, codCli, a.PCOD_VEND, a.PID_PDA, c.CODIGO, ouNulo(c.CNPJ_CPF),
             ouNulo(c.RAZAO_SOCIAL), ouNulo(c.NOME_FANTASIA), ouNulo(c.CEP), ouNulo(c.ENDERECO),
             ouNulo(c.NUMERO), ouNulo(c.COMPLEMENTO), ouNulo(c.BAIRRO), ouNulo(c.CIDADE),
             ouNulo(c.UF), ouNulo(c.TELEFONE), ouNulo(c.OBS), ouNulo(c.TIPO_ENDERECO),
             c.DT_HORA_CAD, ouNulo(c.DT_HORA_ALTER), c.CPG, ouNulo(c.IE), ouNulo(c.EMAIL)});
    tx.commit();
    return codCli;
}

void PRC_PDA_INT_TCLIEND_PRECAD(db::Database &db, const PRC_PDA_INT_TCLIEND_PRECAD_Args &a)
{
    const EnderecoPreCliente &e = a.endereco;
    cabe("ID_PDA", a.PID_PDA, 5);
    cabe("ATIVO", a.PATIVO, 1);
    const QVariant codCli =
        db.scalar(u"SELECT MAX(COD_CLI) FROM TCLIENTES_PRECADASTRO WHERE COD_EMP = ?"
                  " AND ID_PDA = ? AND CODIGO = ? AND CNPJ_CPF = ? AND SINCRONIZADO = 'N'"_s,
                  {a.PCOD_EMP, a.PID_PDA, e.CODIGO, e.CNPJ_CPF});
    if (codCli.isNull())
        throw Error(u"Endereço %1 sem pré-cadastro pendente do cliente %2."_s.arg(e.COD_ENDERECO)
                        .arg(e.CNPJ_CPF));
    db.exec(u"INSERT INTO TCLIENTES_PRECADASTRO_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO,"
            " APELIDO, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CIDADE, CEP, UF, TIPO, PADRAO,"
            " ATIVO, TEMPO_SERVICO, HORARIO_ENTREGA_INI_1, HORARIO_ENTREGA_FIM_1,"
            " HORARIO_ENTREGA_INI_2, HORARIO_ENTREGA_FIM_2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?,"
            " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {a.PCOD_EMP, codCli, e.COD_ENDERECO, ouNulo(e.APELIDO), ouNulo(e.ENDERECO),
             ouNulo(e.NUMERO), ouNulo(e.COMPLEMENTO), ouNulo(e.BAIRRO), ouNulo(e.CIDADE),
             ouNulo(e.CEP), ouNulo(e.UF), ouNulo(e.TIPO), ouNulo(e.PADRAO), a.PATIVO,
             e.TEMPO_SERVICO, ouNulo(e.HORARIO_ENTREGA_INI_1), ouNulo(e.HORARIO_ENTREGA_FIM_1),
             ouNulo(e.HORARIO_ENTREGA_INI_2), ouNulo(e.HORARIO_ENTREGA_FIM_2)});
}

void ProcessaPreClientes(db::Database &db, int empresa, const QString &pasta,
                         const QString &arquivo, const QString &idPda)
{
    // The name came from the handheld's service: it becomes a path only once checked.
    ConfereNomeArquivoCaptura(arquivo, TipoArquivoCaptura::PreClientes);
    const DocumentoPreClientes doc = leDocumentoPreClientes(
        LeArquivoCaptura(pasta, arquivo, kMaxBytesArquivoCaptura), arquivo);
    // Every form is checked before anything is written.
    QList<PreCliente> clientes = doc.clientes;
    for (PreCliente &c : clientes)
        c.DT_HORA_CAD = NormalizaDtHoraCad(c.DT_HORA_CAD);
    if (clientes.isEmpty())
        return;
    const QString pda = idPda.trimmed();
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        db::lockRows(db, u"SELECT ID_PDA FROM PDAS_PDA WHERE COD_EMP = ? AND ID_PDA = ?"_s,
                     {empresa, idPda});
        const int vendedor = VendedorDoPda(db, empresa, idPda);
        for (const PreCliente &c : clientes) {
            if (ExistePreCadastroPendente(db, empresa, c.CNPJ_CPF))
                continue;
            SP_PDA_INT_TCLIENTES_PRECADASTRO(db, {.PCOD_EMP = empresa,
                                                  .PCOD_VEND = vendedor,
                                                  .PID_PDA = pda,
                                                  .cliente = c});
            // Addresses belong by the exact taxpayer text, blanks included.
            for (const EnderecoPreCliente &e : doc.enderecos)
                if (e.CNPJ_CPF == c.CNPJ_CPF)
                    PRC_PDA_INT_TCLIEND_PRECAD(db, {.PCOD_EMP = empresa,
                                                    .PCOD_VEND = vendedor,
                                                    .PID_PDA = pda,
                                                    .endereco = e});
        }
        tx.commit();
    });
}

} // namespace tarvo::salesforce
