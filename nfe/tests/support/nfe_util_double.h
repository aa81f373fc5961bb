#pragma once

// A scripted NF-e component for the tests: access keys from a counter, contingency barcodes by
// the national rule, and the result codes the test sets. Every call is recorded.

#include "nfe/nfe_util_2g.h"

#include <QStringList>

#include <memory>

namespace tarvo::nfe::testing {

struct RoteiroNFeUtil {
    int resultadoChave = 5601;
    QString mensagemChave = QStringLiteral("Chave de acesso gerada");
    int proximoCNF = 1;
    QStringList chamadas; // "GerarChaveAcesso(35|24|05|…)"
};

// Installs a factory whose components share the returned script; uninstalls it when the
// returned guard goes.
class NFeUtilRoteirizado {
public:
    NFeUtilRoteirizado();
    ~NFeUtilRoteirizado();
    RoteiroNFeUtil &roteiro() { return *roteiro_; }

private:
    std::shared_ptr<RoteiroNFeUtil> roteiro_;
};

} // namespace tarvo::nfe::testing
