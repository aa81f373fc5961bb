#include "taxbooks/efd/dados_contabilista.h"

#include "framework/core/number_text.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

#include <QFileInfo>

namespace tarvo::taxbooks::efd {

namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

QString digitos(const QString &texto)
{
    return RetiraPontuacao(texto.trimmed());
}

bool soDigitos(const QString &t)
{
    for (QChar c : t)
        if (!c.isDigit())
            return false;
    return true;
}

bool pastaExiste(const QString &p)
{
    return !p.trimmed().isEmpty() && QFileInfo(p.trimmed()).isDir();
}

QVariant ouNulo(const QString &t)
{
    return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed());
}

} // namespace

QString ValidaCNPJContabilidade(const QString &texto)
{
    const QString v = digitos(texto);
    if (v.isEmpty())
        return {};
    if (v.size() != 14 || !soDigitos(v) || !TF_controlbd::cgc(v))
        return s("CNPJ inválido");
    return {};
}

QString ValidaCPFContabilista(const QString &texto)
{
    const QString v = digitos(texto);
    if (v.isEmpty())
        return {};
    // eleven zeros stand for an accountant without a CPF and pass the check digits
    if (v == u"00000000000")
        return {};
    if (v.size() != 11 || !soDigitos(v) || !TF_controlbd::cpf(v))
        return s("CPF inválido");
    return {};
}

QString VerificaCPFDuplicado(db::Database &db, int empresa, const QString &cpf, const QString &crc)
{
    const QString v = digitos(cpf);
    if (v == u"00000000000")
        return {};
    QSqlQuery q = db.exec(s("SELECT NOME FROM NF_DADOS_CONTABILISTA WHERE COD_EMP = ? AND CPF = ?"
                            " AND CRC <> ?"),
                          {empresa, v, crc.trimmed()});
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

QString perguntaCPFDuplicado(const QString &outro)
{
    return s("Encontrado contador com o mesmo CPF - Verifique: \nContador :") + outro +
           s(" . Deseja prosseguir mesmo assim? ");
}

std::optional<RecusaContabilista> ValidaDadosContabilista(const DadosContabilista &d)
{
    QString m = ValidaCPFContabilista(d.cpf);
    if (!m.isEmpty())
        return RecusaContabilista{m, s("E"), s("CPF")};
    m = ValidaCNPJContabilidade(d.cnpj);
    if (!m.isEmpty())
        return RecusaContabilista{m, s("E"), s("CNPJ")};
    if (!pastaExiste(d.pathArquivo))
        return RecusaContabilista{s("Caminho do arquivo EFD Contribuições inválido!"), s("I"),
                                  s("PATH_ARQUIVO")};
    if (!pastaExiste(d.pathArquivoSpedFiscal))
        return RecusaContabilista{s("Caminho do arquivo SPED Fiscal inválido!"), s("I"),
                                  s("PATH_ARQUIVO_SPED_FISCAL")};
    const struct {
        const QString &valor;
        const char *nome, *campo;
    } obrigatorios[] = {{d.nome, "Nome", "NOME"}, {d.crc, "CRC", "CRC"}, {d.cpf, "CPF", "CPF"}};
    for (const auto &o : obrigatorios)
        if (o.valor.trimmed().isEmpty())
            return RecusaContabilista{s("Campo obrigatório não informado: ") + s(o.nome), s("I"),
                                      s(o.campo)};
    return std::nullopt;
}

QList<DadosContabilista> listaContabilistas(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(s("SELECT COD_EMP, CRC, NOME, CPF, CNPJ, ENDERECO, NUMERO, COMPLEMENTO,"
                            " BAIRRO, COD_CID, CEP, TELEFONE, FAX, EMAIL, PATH_ARQUIVO,"
                            " PATH_ARQUIVO_SPED_FISCAL FROM NF_DADOS_CONTABILISTA"
                            " WHERE COD_EMP = ? ORDER BY NOME, CRC"),
                          {empresa});
    QList<DadosContabilista> lista;
    while (q.next()) {
        const auto t = [&q](int i) { return q.value(i).toString().trimmed(); };
        lista.append({q.value(0).toInt(), t(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8),
                      q.value(9).toInt(), t(10), t(11), t(12), t(13), t(14), t(15)});
    }
    return lista;
}

void GravaContabilista(db::Database &db, const DadosContabilista &d, const QString &crcAnterior)
{
    const QVariantList valores{d.crc.trimmed(),
                               d.nome.trimmed(),
                               digitos(d.cpf),
                               ouNulo(digitos(d.cnpj)),
                               ouNulo(d.endereco),
                               ouNulo(d.numero),
                               ouNulo(d.complemento),
                               ouNulo(d.bairro),
                               d.codCid > 0 ? QVariant(d.codCid) : QVariant(),
                               ouNulo(d.cep),
                               ouNulo(d.telefone),
                               ouNulo(d.fax),
                               ouNulo(d.email),
                               d.pathArquivo.trimmed(),
                               d.pathArquivoSpedFiscal.trimmed()};
    db::Transaction t(db);
    if (crcAnterior.trimmed().isEmpty()) {
        db.write(s("INSERT INTO NF_DADOS_CONTABILISTA (CRC, NOME, CPF, CNPJ, ENDERECO, NUMERO,"
                   " COMPLEMENTO, BAIRRO, COD_CID, CEP, TELEFONE, FAX, EMAIL, PATH_ARQUIVO,"
                   " PATH_ARQUIVO_SPED_FISCAL, COD_EMP) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                   " ?, ?, ?, ?, ?)"),
                 valores + QVariantList{d.empresa});
    } else {
        db.write(s("UPDATE NF_DADOS_CONTABILISTA SET CRC = ?, NOME = ?, CPF = ?, CNPJ = ?,"
                   " ENDERECO = ?, NUMERO = ?, COMPLEMENTO = ?, BAIRRO = ?, COD_CID = ?, CEP = ?,"
                   " TELEFONE = ?, FAX = ?, EMAIL = ?, PATH_ARQUIVO = ?,"
                   " PATH_ARQUIVO_SPED_FISCAL = ? WHERE COD_EMP = ? AND CRC = ?"),
                 valores + QVariantList{d.empresa, crcAnterior.trimmed()});
    }
    t.commit();
}

void ExcluiContabilista(db::Database &db, int empresa, const QString &crc)
{
    db.write(s("DELETE FROM NF_DADOS_CONTABILISTA WHERE COD_EMP = ? AND CRC = ?"),
             {empresa, crc.trimmed()});
}

} // namespace tarvo::taxbooks::efd
